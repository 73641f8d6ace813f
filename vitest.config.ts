import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { readProjectVersion } from "./tools/project_version";

// Page unit tests live beside their code. Files that need a DOM say so with
// a `// @vitest-environment jsdom` comment on their first line.
export default defineConfig({
  plugins: [react()],
  // The version the page's build puts in (vite.config.ts).
  define: { __VELORA_VERSION__: JSON.stringify(readProjectVersion()) },
  test: {
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
    environment: "node",
    setupFiles: ["src/test_setup.ts"],
  },
});
