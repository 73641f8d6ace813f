import { textOf } from "../../editor/document_text";
import { describe, expect, it } from "vitest";
import { knowledge, openedDoc, stampAt, tab } from "../testing/records";
import { openedFileSnapshot } from "./document_snapshot";
import { hasUnsavedChanges } from "./document_store";
import { parseRecoveryRecord, recoveredTab, recoveryName, recoveryRecordOf } from "./recovery_record";
import { tabFromOpenedFile } from "./tab_records";

const NOW = new Date("2025-01-02T03:04:05.000Z");
const READ = stampAt("1000");

describe("recovery records", () => {
  it("names a tab's copy after its id", () => {
    expect(recoveryName("tab-1")).toBe("recovery/tab-1.json");
  });

  it("round-trips a file tab's unsaved body: restored unsaved, against the disk's body", () => {
    const edited = { ...tab("t1", "/n/a.md"), workingBody: textOf("本文\n追記"), dirty: true, stamp: READ };
    const record = parseRecoveryRecord(JSON.stringify(recoveryRecordOf(edited, NOW)))!;
    expect(record).toMatchObject({ tabId: "t1", path: "/n/a.md", text: "本文\n追記", stamp: READ, savedAt: NOW.toISOString() });
    const onDisk = openedFileSnapshot(openedDoc("/n/a.md", "本文\n", { stamp: READ }));
    const back = recoveredTab(record, onDisk);
    expect(back).toMatchObject({ id: "t1", savedBody: "本文\n", workingBody: textOf("本文\n追記"), dirty: true, outsideChange: null });
    expect(hasUnsavedChanges(back)).toBe(true);
  });

  it("keeps an edited knowledge block in its written form, and the form's edits as such", () => {
    const fm = knowledge({ title: "新しい題" });
    const edited = { ...tabFromOpenedFile(openedDoc("/n/k.md", "本文\n", { frontmatter: fm })), id: "k", fmDirty: true };
    const record = recoveryRecordOf(edited, NOW);
    expect(record.text).toMatch(/^---\n[\s\S]*title: 新しい題\n[\s\S]*---\n本文\n$/);
    const back = recoveredTab(parseRecoveryRecord(JSON.stringify(record))!, null);
    expect(back).toMatchObject({ fmDirty: true, workingBody: "本文\n", frontmatter: { kind: "knowledge-md", title: "新しい題" } });
  });

  it("marks a file gone since the crash as missing, and one changed since as an outside change", () => {
    const record = recoveryRecordOf({ ...tab("t1"), dirty: true, stamp: READ }, NOW);
    expect(recoveredTab(record, null).missingOnDisk).toBe(true);
    const newer = openedFileSnapshot(openedDoc("/notes/t1.md", "他\n", { stamp: stampAt("2000") }));
    expect(recoveredTab(record, newer).outsideChange).toEqual(stampAt("2000"));
  });

  it("brings a new document back as new, with no file", () => {
    const fresh = { ...tab("n1"), path: null, isNew: true, displayName: "未保存の MD", workingBody: textOf("メモ") };
    const back = recoveredTab(parseRecoveryRecord(JSON.stringify(recoveryRecordOf(fresh, NOW)))!, null);
    expect(back).toMatchObject({ path: null, isNew: true, missingOnDisk: false, workingBody: "メモ" });
  });

  it.each([
    ["broken JSON", "{"],
    ["another program's file", JSON.stringify({ hello: 1 })],
    ["an id that is no tab id", JSON.stringify({ tabId: "../x", path: null, displayName: "", text: "", stamp: null })],
    ["text missing", JSON.stringify({ tabId: "t", path: null, displayName: "", stamp: null })],
  ])("refuses %s", (_case, json) => {
    expect(parseRecoveryRecord(json)).toBeNull();
  });
});
