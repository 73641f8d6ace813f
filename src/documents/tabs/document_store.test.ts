import { textOf } from "../../editor/document_text";
import { beforeEach, describe, expect, it } from "vitest";
import { knowledge, newPlain, openedDoc } from "../testing/records";
import { EMPTY_DOCUMENT } from "./document_snapshot";
import { DocumentStore, hasDocument, hasUnsavedChanges } from "./document_store";

const store = () => DocumentStore.getState();

beforeEach(() => DocumentStore.setState({ ...EMPTY_DOCUMENT, loadSeq: 0 }));

describe("DocumentStore", () => {
  it("openDocument loads a clean document and counts the load", () => {
    store().openDocument(openedDoc("/n/a.md", "x", { encoding: "utf-8-bom", eol: "crlf" }));
    expect(store()).toMatchObject({
      path: "/n/a.md",
      displayName: "a.md",
      loadedBody: "x",
      encoding: "utf-8-bom",
      eol: "crlf",
      dirty: false,
      fmDirty: false,
      isNew: false,
      loadSeq: 1,
    });
  });

  it("createNew makes a pathless new document", () => {
    store().openDocument(openedDoc("/n/a.md", "x", { encoding: "utf-8-bom", frontmatterText: "---\n---\n" }));
    store().createNew(newPlain);
    expect(store()).toMatchObject({ ...EMPTY_DOCUMENT, displayName: "未保存の MD", isNew: true, loadSeq: 2 });
  });

  it("syncDirty follows the editor's comparison, and never marks a pathless document", () => {
    store().openDocument(openedDoc("/n/a.md", "abc"));
    store().syncDirty(true);
    expect(store().dirty).toBe(true);
    store().syncDirty(false);
    expect(store().dirty).toBe(false);
    store().createNew(newPlain);
    store().syncDirty(true);
    expect(store().dirty).toBe(false);
  });

  it("updateFrontmatter latches fmDirty until a save, leaving loadSeq alone", () => {
    store().openDocument(openedDoc("/n/a.md", "abc", { frontmatter: knowledge() }));
    store().updateFrontmatter(knowledge({ title: "x" }));
    store().updateFrontmatter(knowledge());
    expect(store()).toMatchObject({ fmDirty: true, loadSeq: 1 });
    store().markSaved({ path: "/n/a.md", displayName: "a.md", body: textOf("abc"), frontmatterText: "t", frontmatter: knowledge(), stamp: null });
    expect(store().fmDirty).toBe(false);
  });

  it("markSaved keeps encoding, eol and loadSeq", () => {
    store().openDocument(openedDoc("/n/a.md", "abc", { encoding: "utf-8-bom", eol: "crlf" }));
    store().syncDirty(true);
    store().markSaved({ path: "/m/b.md", displayName: "b.md", body: textOf("abcd"), frontmatterText: "", frontmatter: null, stamp: null });
    expect(store()).toMatchObject({
      path: "/m/b.md",
      loadedBody: "abcd",
      encoding: "utf-8-bom",
      eol: "crlf",
      dirty: false,
      loadSeq: 1,
    });
  });

  it("reset empties every field but raises loadSeq", () => {
    store().openDocument(openedDoc("/n/a.md"));
    store().reset();
    expect(store()).toMatchObject({ ...EMPTY_DOCUMENT, loadSeq: 2 });
  });

  it.each([
    [{ dirty: false, fmDirty: false, isNew: false }, false],
    [{ dirty: true, fmDirty: false, isNew: false }, true],
    [{ dirty: false, fmDirty: true, isNew: false }, true],
    [{ dirty: false, fmDirty: false, isNew: true }, true],
  ])("hasUnsavedChanges(%o) is %s", (flags, expected) => {
    expect(hasUnsavedChanges(flags)).toBe(expected);
  });

  it.each([
    [{ path: null, isNew: false }, false],
    [{ path: "/a.md", isNew: false }, true],
    [{ path: null, isNew: true }, true],
  ])("hasDocument(%o) is %s", (fields, expected) => {
    expect(hasDocument(fields)).toBe(expected);
  });
});
