import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";

// Page unit tests live beside their code. Files that need a DOM say so with
// a `// @vitest-environment jsdom` comment on their first line.
export default defineConfig({
  plugins: [react()],
  test: {
    include: ["src/**/*.test.ts", "src/**/*.test.tsx"],
    environment: "node",
  },
});
