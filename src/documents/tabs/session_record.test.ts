import { describe, expect, it } from "vitest";
import type { RecoveryRecord } from "./recovery_record";
import { EMPTY_SESSION, entryId, parseSessionRecord, planRestore, type SessionTab } from "./session_record";

const view = (id: string, path: string | null): SessionTab => ({ id, path, anchor: 1, head: 2, scrollTop: 30 });
const record = (tabId: string, path: string | null): RecoveryRecord => ({
  tabId,
  path,
  displayName: path ?? "未保存の MD",
  text: "unsaved",
  frontmatterEdited: false,
  isNew: path === null,
  encoding: "utf-8",
  eol: "lf",
  stamp: null,
  savedAt: "2025-01-01T00:00:00.000Z",
});

describe("planRestore: session tabs and recovered work merged", () => {
  it("brings a tab both list back once, in the session's place, with the unsaved text", () => {
    const session = { workspace: "/n", tabs: [view("t1", "/n/a.md"), view("t2", "/n/b.md")], activeId: "t2" };
    const plan = planRestore(session, [record("t2", "/n/b.md")]);
    expect(plan.entries.map((e) => [e.kind, entryId(e)])).toEqual([
      ["file", "t1"],
      ["recovered", "t2"],
    ]);
    expect(plan.activeId).toBe("t2");
  });

  it("matches by path when the ids differ, and the session's active tab maps to the record's id", () => {
    const session = { workspace: null, tabs: [view("old", "/n/a.md")], activeId: "old" };
    const plan = planRestore(session, [record("new", "/n/a.md")]);
    expect(plan.entries).toHaveLength(1);
    expect(plan.activeId).toBe("new");
    expect(plan.entries[0]).toMatchObject({ kind: "recovered", view: { anchor: 1, head: 2 } });
  });

  it("appends recovered work the session does not list; drops session new documents without a record", () => {
    const session = { workspace: null, tabs: [view("n1", null), view("t1", "/n/a.md")], activeId: "n1" };
    const plan = planRestore(session, [record("n2", null)]);
    expect(plan.entries.map(entryId)).toEqual(["t1", "n2"]);
    expect(plan.activeId).toBe("t1");
  });

  it("restores nothing from nothing", () => {
    expect(planRestore(EMPTY_SESSION, [])).toEqual({ entries: [], activeId: null });
  });
});

describe("parseSessionRecord", () => {
  it.each([
    ["no record", null],
    ["broken JSON", "{"],
    ["not a record", "[1,2]"],
  ])("reads %s as the empty session", (_case, json) => {
    expect(parseSessionRecord(json)).toEqual(EMPTY_SESSION);
  });

  it("keeps well-formed tabs and drops the rest", () => {
    const json = JSON.stringify({ workspace: "/n", tabs: [view("t1", "/n/a.md"), { id: 3 }], activeId: "t1" });
    expect(parseSessionRecord(json)).toEqual({ workspace: "/n", tabs: [view("t1", "/n/a.md")], activeId: "t1" });
  });
});
