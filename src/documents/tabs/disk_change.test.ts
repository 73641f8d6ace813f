import { describe, expect, it } from "vitest";
import type { FileStamp } from "../../shared/host";
import { stampAt } from "../testing/records";
import { judgeDiskChange, type DiskView } from "./disk_change";
import { EMPTY_DOCUMENT } from "./document_snapshot";
import { sameFile, sameStamp } from "./file_stamp";

const READ = stampAt("1000");
const LATER = stampAt("2000");
const clean: DiskView = { ...EMPTY_DOCUMENT, path: "/n/a.md", stamp: READ };

describe("sameStamp and sameFile", () => {
  it.each<[string, FileStamp | null, FileStamp | null, boolean, boolean]>([
    ["equal in every field", READ, stampAt("1000"), true, true],
    ["another modification time", READ, LATER, false, true],
    ["another size", READ, stampAt("1000", 11), false, true],
    ["another inode (replaced by a rename)", READ, stampAt("1000", 10, "101"), false, false],
    ["both missing", null, null, true, false],
    ["one missing", READ, null, false, false],
  ])("%s", (_case, a, b, stamp, file) => {
    expect(sameStamp(a, b)).toBe(stamp);
    expect(sameFile(a, b)).toBe(file);
  });
});

describe("judgeDiskChange", () => {
  it.each<[string, Partial<DiskView>, FileStamp | null, string]>([
    ["our own save coming back (the stamp we wrote)", {}, READ, "none"],
    ["an outside change to a clean tab", {}, LATER, "reload"],
    ["an outside change under unsaved text", { dirty: true }, LATER, "ask"],
    ["an outside change under unsaved frontmatter", { fmDirty: true }, LATER, "ask"],
    ["the version already asked about", { dirty: true, outsideChange: LATER }, LATER, "none"],
    ["the version the user kept editing over", { dirty: true, keptStamp: LATER }, LATER, "none"],
    ["a newer version after keeping one", { dirty: true, keptStamp: LATER }, stampAt("3000"), "ask"],
    ["the file removed", {}, null, "missing"],
    ["still removed", { missingOnDisk: true }, null, "none"],
    ["back as we left it", { missingOnDisk: true }, READ, "settled"],
    ["changed back to what we read while asking", { dirty: true, outsideChange: LATER }, READ, "settled"],
    ["back with other content, tab clean", { missingOnDisk: true }, LATER, "reload"],
    ["a new document", { path: null, stamp: null, isNew: true }, LATER, "none"],
    ["no stamp known to compare with", { stamp: null }, LATER, "none"],
  ])("%s: %s", (_case, fields, onDisk, kind) => {
    expect(judgeDiskChange({ ...clean, ...fields }, onDisk).kind).toBe(kind);
  });

  it("names the disk's version when it asks", () => {
    expect(judgeDiskChange({ ...clean, dirty: true }, LATER)).toEqual({ kind: "ask", stamp: LATER });
  });
});
