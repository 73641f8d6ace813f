// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "../../documents/testing/fake_host";
import { resetStores } from "../../documents/testing/reset_stores";
import { createTestEditor } from "../../documents/testing/test_editor";
import { LayoutStore } from "../layout_store";
import type { SearchMatchRecord } from "./search_records";
import {
  bindSearchResults,
  cancelWorkspaceSearch,
  openSearchMatch,
  startWorkspaceSearch,
} from "./workspace_search_actions";
import { WorkspaceSearchStore } from "./workspace_search_store";

const INITIAL = WorkspaceSearchStore.getState();

function match(path: string, line: number): SearchMatchRecord {
  return {
    path,
    line,
    column: 0,
    columnEnd: 3,
    preview: "abc",
    previewStart: 0,
    previewEnd: 3,
    clippedBefore: false,
    clippedAfter: false,
  };
}

const store = () => WorkspaceSearchStore.getState();
const linesOf = () => store().groups.map((g) => `${g.path}:${g.matches.map((m) => m.line).join(",")}`);

beforeEach(() => {
  resetStores();
  WorkspaceSearchStore.setState(INITIAL, true);
});

describe("WorkspaceSearchStore", () => {
  it("groups the batches of the current search by file, in the order they came", () => {
    const id = store().begin();
    store().receive({ searchId: id, matches: [match("/w/a.md", 1), match("/w/a.md", 4)] });
    store().receive({ searchId: id, matches: [match("/w/a.md", 9), match("/w/b.md", 2)] });
    expect(linesOf()).toEqual(["/w/a.md:1,4,9", "/w/b.md:2"]);
    expect(store().phase).toBe("running");

    store().receive({ searchId: id, done: true, filesSearched: 5, matchCount: 4, cancelled: false, truncated: true });
    expect(store()).toMatchObject({ phase: "done", matchCount: 4, filesSearched: 5, truncated: true });
  });

  it("ignores the records of an earlier search and of a cancelled one", () => {
    const first = store().begin();
    const second = store().begin();
    store().receive({ searchId: first, matches: [match("/w/old.md", 1)] });
    store().receive({ searchId: first, done: true, matchCount: 1 });
    expect(store()).toMatchObject({ searchId: second, phase: "running", groups: [], matchCount: 0 });

    store().markCancelled();
    store().receive({ searchId: second, matches: [match("/w/late.md", 1)] });
    store().receive({ searchId: second, done: true, matchCount: 1 });
    expect(store()).toMatchObject({ phase: "cancelled", groups: [], matchCount: 0 });
  });

  it("a new search clears the results of the last one", () => {
    const first = store().begin();
    store().receive({ searchId: first, matches: [match("/w/a.md", 1)] });
    store().fail(first, "stale");
    store().begin();
    expect(store()).toMatchObject({ phase: "running", groups: [], matchCount: 0, error: null });
  });

  it("shows the host's error when the folder cannot be listed", () => {
    const id = store().begin();
    store().receive({ searchId: id, done: true, error: "path not found: /gone" });
    expect(store()).toMatchObject({ phase: "failed", error: "path not found: /gone" });
  });
});

describe("workspace search actions", () => {
  let host: FakeHost;
  let unbind: () => void;

  beforeEach(() => {
    host = installFakeHost()
      .addFile("/w/a.md", "Alpha\nbeta ALPHA\n")
      .addFile("/w/sub/b.md", "alpha")
      .addFile("/w/c.txt", "alpha")
      .addFile("/other/d.md", "alpha");
    LayoutStore.getState().setWorkspace({ rootPath: "/w", fileTree: { name: "w", path: "/w", kind: "directory" }, loadedAt: 1 });
    unbind = bindSearchResults();
  });
  afterEach(() => unbind());

  const finished = () => vi.waitFor(() => expect(store().phase).not.toBe("running"));

  it("asks the host with the query and its options and shows what it pushes", async () => {
    store().setQuery("alpha");
    await startWorkspaceSearch();
    await finished();
    expect(host.callsOf("search_workspace")).toEqual([
      { rootPath: "/w", query: "alpha", regex: false, matchCase: false, searchId: 1 },
    ]);
    expect(linesOf()).toEqual(["/w/a.md:1,2", "/w/sub/b.md:1"]);

    store().setMatchCase(true);
    await startWorkspaceSearch();
    await finished();
    expect(linesOf()).toEqual(["/w/sub/b.md:1"]);
  });

  it("shows a bad regular expression as the host's error text", async () => {
    store().setQuery("(");
    store().setRegex(true);
    await startWorkspaceSearch();
    expect(store().phase).toBe("failed");
    expect(store().error).toMatch(/^io error: invalid regular expression: /);
  });

  it("cancels: the host hears of it and nothing arrives afterwards", async () => {
    store().setQuery("alpha");
    await startWorkspaceSearch();
    await cancelWorkspaceSearch();
    expect(host.callsOf("cancel_search")).toEqual([{ searchId: 1 }]);
    await new Promise((resolve) => setTimeout(resolve, 10));
    expect(store()).toMatchObject({ phase: "cancelled", groups: [] });
  });

  it("searches nothing without a folder or a query", async () => {
    await startWorkspaceSearch();
    LayoutStore.setState({ workspace: null });
    store().setQuery("alpha");
    await startWorkspaceSearch();
    expect(host.callsOf("search_workspace")).toEqual([]);
    expect(store().phase).toBe("idle");
  });
});

describe("opening a match", () => {
  const FRONTMATTER = "---\ntitle: needle\n---\n";

  it.each([
    ["a file without frontmatter", "", 3, "needle"],
    ["a file with frontmatter: its lines are not the editor's", FRONTMATTER, 3 + 3, "needle"],
    ["a match inside the frontmatter only opens the file", FRONTMATTER, 2, ""],
  ])("%s", async (_name, head, line, selected) => {
    installFakeHost().addFile("/w/a.md", `${head}one\ntwo\nthe needle\n`);
    const editor = createTestEditor();
    try {
      await openSearchMatch({ ...match("/w/a.md", line), column: 4, columnEnd: 10 }, editor.ref);
      expect(editor.text()).toBe("one\ntwo\nthe needle\n");
      const { from, to } = editor.view.state.selection.main;
      expect(editor.text().slice(from, to)).toBe(selected);
    } finally {
      editor.destroy();
    }
  });
});
