// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { EMPTY_DOCUMENT } from "../../documents/tabs/document_snapshot";
import { DocumentStore } from "../../documents/tabs/document_store";
import { openedDoc } from "../../documents/testing/records";
import { bindWindowTitle, windowTitle } from "./window_title";

const base = { path: null, isNew: false, dirty: false, fmDirty: false, displayName: "" };

describe("windowTitle", () => {
  it.each([
    ["no document", base, "Velora MD"],
    ["a clean file", { ...base, path: "/n/a.md", displayName: "a.md" }, "a.md — Velora MD"],
    ["a modified file", { ...base, path: "/n/a.md", displayName: "a.md", dirty: true }, "● a.md — Velora MD"],
    ["an edited frontmatter", { ...base, path: "/n/a.md", displayName: "a.md", fmDirty: true }, "● a.md — Velora MD"],
    ["a new document before any edit", { ...base, isNew: true, displayName: "未保存のナレッジ MD" }, "● 未保存のナレッジ MD — Velora MD"],
    ["the sample document, even when dirty is set", { ...base, dirty: true, displayName: "x" }, "Velora MD"],
  ])("%s", (_name, fields, expected) => {
    expect(windowTitle(fields)).toBe(expected);
  });
});

describe("bindWindowTitle", () => {
  beforeEach(() => DocumentStore.setState({ ...EMPTY_DOCUMENT, loadSeq: 0 }));

  it("follows the document until unbound", () => {
    const unbind = bindWindowTitle();
    expect(document.title).toBe("Velora MD");
    DocumentStore.getState().openDocument(openedDoc("/n/メモ.md", "x"));
    expect(document.title).toBe("メモ.md — Velora MD");
    DocumentStore.getState().syncDirty(true);
    expect(document.title).toBe("● メモ.md — Velora MD");
    unbind();
    DocumentStore.getState().syncDirty(false);
    expect(document.title).toBe("● メモ.md — Velora MD");
  });
});
