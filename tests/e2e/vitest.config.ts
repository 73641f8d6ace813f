import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

// End-to-end tests: one real program at a time, so files and tests run
// serially, with timeouts long enough for a program start under Xvfb.
export default defineConfig({
  test: {
    root: fileURLToPath(new URL("../..", import.meta.url)),
    include: ["tests/e2e/**/*.test.ts"],
    environment: "node",
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 120_000,
    hookTimeout: 120_000,
    teardownTimeout: 30_000,
  },
});
