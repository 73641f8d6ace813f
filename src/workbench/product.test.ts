import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { CMAKE_LISTS } from "../../tools/project_version";
import { PRODUCT_VERSION } from "./product";

describe("product version", () => {
  it("is the version of the project in CMakeLists.txt", () => {
    // Read here on its own, so a build that put in another text fails.
    const cmakeVersion = /project\(velora_md\s+VERSION\s+(\S+)/.exec(readFileSync(CMAKE_LISTS, "utf8"))?.[1];
    expect(cmakeVersion).toMatch(/^\d+\.\d+\.\d+$/);
    expect(PRODUCT_VERSION).toBe(`v${cmakeVersion}`);
  });
});
