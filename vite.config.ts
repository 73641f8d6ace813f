import { defineConfig } from "vite";
import react from "@vitejs/plugin-react";

// The page is built into build/page and compiled into the host from there.
// One script bundle and one style sheet: nothing is split or loaded lazily.
export default defineConfig({
  root: "src/assets",
  publicDir: "public",
  base: "/",
  plugins: [react()],
  build: {
    outDir: "../../build/page",
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    cssCodeSplit: false,
    sourcemap: false,
  },
});
