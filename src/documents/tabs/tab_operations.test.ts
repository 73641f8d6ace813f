// @vitest-environment jsdom
import { textOf } from "../../editor/document_text";
import { undo } from "@codemirror/commands";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { knowledge, newPlain, openedDoc } from "../testing/records";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { closeTab } from "./close_tab";
import { DocumentStore } from "./document_store";
import { NO_EDITOR_VIEW } from "./editor_view_ref";
import { workingBodyOf } from "./live_working_body";
import { editFrontmatter, openInTab, openNewInTab, switchTab, syncActiveTab } from "./tab_operations";
import { TabStore } from "./tab_store";

let editor: TestEditor;
const doc = () => DocumentStore.getState();
const tabs = () => TabStore.getState();
const activeId = () => tabs().activeTabId!;
const newKnowledge = { displayName: "未保存のナレッジ MD", body: textOf("\n"), frontmatter: knowledge({ title: "" }) };

beforeEach(() => {
  resetStores();
  editor = createTestEditor();
});
afterEach(() => editor.destroy());

function openThree(): string[] {
  for (const name of ["a", "b", "c"]) openInTab(openedDoc(`/n/${name}.md`, `${name} body`), editor.ref);
  return tabs().openTabs.map((t) => t.id);
}

describe("closeTab: whether to ask first", () => {
  const cases: { name: string; prepare: () => void; expected: string }[] = [
    { name: "an untouched new plain document", prepare: () => openNewInTab(newPlain, editor.ref), expected: "closed" },
    { name: "an untouched new knowledge document", prepare: () => openNewInTab(newKnowledge, editor.ref), expected: "closed" },
    {
      name: "a new plain document after one typed character",
      prepare: () => {
        openNewInTab(newPlain, editor.ref);
        editor.type("a");
      },
      expected: "needs-dirty-confirm",
    },
    {
      name: "a new knowledge document after one typed character",
      prepare: () => {
        openNewInTab(newKnowledge, editor.ref);
        editor.type("あ");
      },
      expected: "needs-dirty-confirm",
    },
    {
      name: "a new knowledge document after a frontmatter edit",
      prepare: () => {
        openNewInTab(newKnowledge, editor.ref);
        doc().updateFrontmatter(knowledge({ title: "x" }));
        syncActiveTab();
      },
      expected: "needs-dirty-confirm",
    },
    {
      name: "a new document typed into and deleted back",
      prepare: () => {
        openNewInTab(newKnowledge, editor.ref);
        editor.type("abc");
        editor.deleteLast(3);
      },
      expected: "closed",
    },
    {
      name: "a new knowledge document whose only line break was deleted",
      prepare: () => {
        openNewInTab(newKnowledge, editor.ref);
        editor.deleteLast(1);
      },
      expected: "needs-dirty-confirm",
    },
    {
      name: "a saved document with an edit",
      prepare: () => {
        openInTab(openedDoc("/n/a.md", "x"), editor.ref);
        editor.type("y");
      },
      expected: "needs-dirty-confirm",
    },
    {
      name: "a saved document edited back to its loaded body",
      prepare: () => {
        openInTab(openedDoc("/n/a.md", "x"), editor.ref);
        editor.type("y");
        editor.deleteLast(1);
      },
      expected: "closed",
    },
  ];

  it.each(cases)("$name: $expected", ({ prepare, expected }) => {
    prepare();
    const id = activeId();
    const result = closeTab(id, editor.ref);
    expect(result.status).toBe(expected);
    if (expected === "needs-dirty-confirm") {
      expect(result).toEqual({ status: "needs-dirty-confirm", tabId: id });
      expect(tabs().openTabs).toHaveLength(1);
    }
  });

  it("sees text typed since the last capture of an inactive tab's editor", () => {
    openInTab(openedDoc("/n/a.md", "x"), editor.ref);
    editor.type("y");
    const edited = activeId();
    openInTab(openedDoc("/n/b.md", "z"), editor.ref);
    expect(closeTab(edited, editor.ref).status).toBe("needs-dirty-confirm");
  });

  it("with force closes a modified tab without asking", () => {
    openInTab(openedDoc("/n/a.md", "x"), editor.ref);
    editor.type("y");
    expect(closeTab(activeId(), editor.ref, true).status).toBe("closed");
    expect(tabs().openTabs).toEqual([]);
  });

  it("answers noop for an unknown id", () => {
    expect(closeTab("tab-none", editor.ref)).toEqual({ status: "noop" });
  });
});

describe("closeTab: what is shown afterwards", () => {
  it("closing the active middle tab shows its right neighbour", () => {
    const [, b, c] = openThree();
    switchTab(b, editor.ref);
    closeTab(b, editor.ref);
    expect(activeId()).toBe(c);
    expect(doc().path).toBe("/n/c.md");
    expect(editor.text()).toBe("c body");
  });

  it("closing the active last tab shows the new last tab", () => {
    const [, b, c] = openThree();
    closeTab(c, editor.ref);
    expect(activeId()).toBe(b);
    expect(editor.text()).toBe("b body");
  });

  it("closing an inactive tab leaves the document, loadSeq and the editor alone", () => {
    const [a, , c] = openThree();
    editor.type("!");
    const before = { ...doc() };
    const state = editor.view.state;
    closeTab(a, editor.ref);
    expect(activeId()).toBe(c);
    expect(doc()).toEqual(before);
    expect(editor.view.state).toBe(state);
  });

  it("closing the only tab leaves the empty document and an empty editor", () => {
    openInTab(openedDoc("/n/a.md", "x"), editor.ref);
    const seq = doc().loadSeq;
    closeTab(activeId(), editor.ref);
    expect(doc()).toMatchObject({ path: null, isNew: false, displayName: "", loadSeq: seq + 1 });
    expect(editor.text()).toBe("");
    expect(tabs().activeTabId).toBeNull();
  });
});

describe("switching tabs", () => {
  it("keeps each tab's text, selection and undo history", () => {
    openInTab(openedDoc("/n/a.md", "first"), editor.ref);
    editor.type(" edit");
    editor.select(2, 4);
    const a = activeId();
    openInTab(openedDoc("/n/b.md", "second"), editor.ref);
    expect(editor.text()).toBe("second");
    switchTab(a, editor.ref);
    expect(editor.text()).toBe("first edit");
    expect(editor.view.state.selection.main).toMatchObject({ anchor: 2, head: 4 });
    expect(doc()).toMatchObject({ path: "/n/a.md", dirty: true });
    undo(editor.view);
    expect(editor.text()).toBe("first");
    expect(doc().dirty).toBe(false);
  });

  it("records a new document that is switched away from as dirty", () => {
    openNewInTab(newPlain, editor.ref);
    const fresh = activeId();
    openInTab(openedDoc("/n/a.md"), editor.ref);
    expect(tabs().openTabs.find((t) => t.id === fresh)).toMatchObject({ isNew: true, dirty: true });
  });

  it("does nothing, not even a load, when the tab is already active", () => {
    openInTab(openedDoc("/n/a.md"), editor.ref);
    const seq = doc().loadSeq;
    switchTab(activeId(), editor.ref);
    switchTab("tab-none", editor.ref);
    expect(doc().loadSeq).toBe(seq);
  });

  it("opening a path that is already open shows the tab's unsaved text", () => {
    openInTab(openedDoc("/n/a.md", "old"), editor.ref);
    editor.type(" typed");
    openInTab(openedDoc("/n/b.md"), editor.ref);
    openInTab(openedDoc("/n/a.md", "new from disk"), editor.ref);
    expect(tabs().openTabs).toHaveLength(2);
    expect(editor.text()).toBe("old typed");
    expect(doc().loadedBody).toEqual("old");
  });

  it("does not make an unchanged text into a new string when switching away, typed back to the loaded text included", () => {
    openInTab(openedDoc("/n/a.md", "first"), editor.ref);
    editor.type("!");
    undo(editor.view);
    const toString = vi.spyOn(Object.getPrototypeOf(editor.view.state.doc), "toString");
    try {
      openInTab(openedDoc("/n/b.md", "second"), editor.ref);
      expect(toString).not.toHaveBeenCalled();
    } finally {
      toString.mockRestore();
    }
    expect(tabs().openTabs[0]).toMatchObject({ workingBody: "first", dirty: false });
  });

  it("works without an editor view, from the stores alone", () => {
    openInTab(openedDoc("/n/a.md", "x"), NO_EDITOR_VIEW);
    openInTab(openedDoc("/n/b.md", "y"), NO_EDITOR_VIEW);
    expect(tabs().openTabs.map((t) => [t.path, t.workingBody, t.dirty])).toEqual([
      ["/n/a.md", "x", false],
      ["/n/b.md", "y", false],
    ]);
    expect(doc().path).toBe("/n/b.md");
  });
});

describe("keeping the active tab in step", () => {
  it("follows typing into the body; the working text is read from the editor, and kept in the record on a switch", () => {
    openInTab(openedDoc("/n/a.md", "x"), editor.ref);
    editor.type("y");
    expect(tabs().getActive()).toMatchObject({ dirty: true, workingBody: "x" });
    expect(workingBodyOf(tabs().getActive()!)).toEqual("xy");
    openInTab(openedDoc("/n/b.md", "b"), editor.ref);
    expect(tabs().openTabs[0]).toMatchObject({ dirty: true, workingBody: "xy" });
  });

  it.each([
    ["a keystroke that sets the unsaved mark", () => editor.type("y")],
    ["a frontmatter edit", () => editFrontmatter(knowledge({ title: "変更" }))],
  ])("copies %s into the tab in one change of the tab store", (_what, change) => {
    openInTab(openedDoc("/n/a.md", "x", { frontmatter: knowledge() }), editor.ref);
    const changes = vi.fn();
    const stop = TabStore.subscribe(changes);
    change();
    stop();
    expect(changes).toHaveBeenCalledOnce();
    const { dirty, fmDirty, frontmatter } = doc();
    expect(tabs().getActive()).toMatchObject({ dirty, fmDirty, frontmatter });
  });

  it("syncActiveTab without a text copies the flags and keeps the working body", () => {
    openInTab(openedDoc("/n/a.md", "x", { frontmatter: knowledge() }), editor.ref);
    const edited = knowledge({ title: "変更" });
    doc().updateFrontmatter(edited);
    syncActiveTab();
    expect(tabs().getActive()).toMatchObject({ fmDirty: true, frontmatter: edited, workingBody: "x" });
  });
});
