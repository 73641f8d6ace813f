import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// The editor benchmark: one real program, long time limits, output shown.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL("../../..", import.meta.url)),
    include: ["tests/e2e/bench/*.bench.ts"],
    environment: "node",
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 1_800_000,
    hookTimeout: 120_000,
    disableConsoleIntercept: true,
  },
});
