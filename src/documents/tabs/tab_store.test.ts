import { beforeEach, describe, expect, it } from "vitest";
import { tab } from "../testing/records";
import { newTabId } from "./tab_records";
import { TabStore } from "./tab_store";

const tabs = () => TabStore.getState();
const ids = () => tabs().openTabs.map((t) => t.id);

beforeEach(() => {
  tabs().reset();
  for (const id of ["a", "b", "c"]) tabs().addAndActivate(tab(id));
});

describe("TabStore.removeTab", () => {
  it.each([
    ["the active middle tab: its right neighbour", "b", "b", "c"],
    ["the active last tab: the new last tab", "c", "c", "b"],
    ["the active first tab: the new first tab", "a", "a", "b"],
    ["an inactive tab: the active tab stays", "b", "a", "b"],
  ])("closing %s", (_case, active, removed, expected) => {
    tabs().setActiveTabId(active);
    tabs().removeTab(removed);
    expect(ids()).toEqual(["a", "b", "c"].filter((id) => id !== removed));
    expect(tabs().activeTabId).toBe(expected);
  });

  it("leaves no active tab after the only one goes, and ignores unknown ids", () => {
    tabs().removeTab("zz");
    expect(ids()).toEqual(["a", "b", "c"]);
    for (const id of ["a", "b", "c"]) tabs().removeTab(id);
    expect(tabs().activeTabId).toBeNull();
  });
});

describe("TabStore", () => {
  it("appends new tabs and activates them", () => {
    expect(ids()).toEqual(["a", "b", "c"]);
    expect(tabs().getActive()?.id).toBe("c");
  });

  it("updateTab replaces the record, keeps the order and ignores unknown ids", () => {
    const before = tabs().openTabs[1];
    tabs().updateTab("b", { dirty: true });
    tabs().updateTab("zz", { dirty: true });
    expect(ids()).toEqual(["a", "b", "c"]);
    expect(tabs().openTabs[1]).not.toBe(before);
    expect(before.dirty).toBe(false);
    expect(tabs().openTabs[1]).toEqual({ ...before, dirty: true });
  });

  it("findByPath compares paths as exact texts", () => {
    expect(tabs().findByPath("/notes/b.md")?.id).toBe("b");
    expect(tabs().findByPath("/notes/B.md")).toBeNull();
  });
});

describe("newTabId", () => {
  it("is tab-, the time in base 36, -, and six base-36 characters", () => {
    const before = Date.now();
    const id = newTabId();
    const match = /^tab-([0-9a-z]+)-[0-9a-z]{6}$/.exec(id);
    expect(match).not.toBeNull();
    expect(parseInt(match![1], 36)).toBeGreaterThanOrEqual(before);
    expect(newTabId()).not.toBe(id);
  });
});
