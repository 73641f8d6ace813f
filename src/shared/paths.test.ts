import { describe, expect, it } from "vitest";
import { baseName, dirName } from "./paths";

describe("baseName and dirName", () => {
  it.each([
    // path, baseName, dirName
    ["C:\\notes\\a.md", "a.md", "C:\\notes"],
    ["C:\\notes\\", "notes", "C:"],
    ["C:\\a.md", "a.md", "C:"],
    ["a.md", "a.md", ""],
    ["/home/u/notes/a.md", "a.md", "/home/u/notes"],
    ["/home/u/notes//", "notes", "/home/u"],
    ["/a.md", "a.md", ""],
    ["/", "", ""],
    ["", "", ""],
    ["C:/mixed\\sep/a.md", "a.md", "C:/mixed\\sep"],
    ["\\\\server\\share\\a.md", "a.md", "\\\\server\\share"],
  ])("%j gives %j and %j", (path, base, dir) => {
    expect(baseName(path)).toBe(base);
    expect(dirName(path)).toBe(dir);
  });
});
