// @vitest-environment jsdom
// What a save does about the file on disk: another program's change, a file
// that is gone, bytes UTF-8 could not read, and legacy encodings.
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { DocumentStore } from "../tabs/document_store";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { openPath } from "./open_actions";
import { save, saveAs } from "./save_actions";

let host: FakeHost;
let editor: TestEditor;
const doc = () => DocumentStore.getState();

beforeEach(() => {
  resetStores();
  host = installFakeHost();
  editor = createTestEditor();
});
afterEach(() => editor.destroy());

async function openEdited(path: string, content: string) {
  host.addFile(path, content);
  await openPath(path, editor.ref);
  editor.type("x");
}

describe("save: another program changed the file", () => {
  it("asks first and writes nothing; the confirmed save overwrites", async () => {
    await openEdited("/n/a.md", "mine\n");
    host.changeFile("/n/a.md", "theirs\n");
    expect(await save(editor.ref)).toEqual({ status: "needs-overwrite-confirm" });
    expect(host.files.get("/n/a.md")).toBe("theirs\n");
    expect(doc().dirty).toBe(true);

    expect(await save(editor.ref, { confirmedOverwrite: true })).toEqual({ status: "saved" });
    expect(host.files.get("/n/a.md")).toBe("mine\nx");
    expect(doc().stamp).toEqual(host.stamp("/n/a.md"));
  });

  it("expects the stamp of its own last save, so saving twice never asks", async () => {
    await openEdited("/n/a.md", "a");
    const read = host.stamp("/n/a.md");
    await save(editor.ref);
    const written = host.stamp("/n/a.md");
    editor.type("y");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    expect(host.callsOf("save_file").map((a) => a.expectedStamp)).toEqual([read, written]);
  });

  it("writes a removed file again, and asks when something else took its place", async () => {
    await openEdited("/n/a.md", "a");
    DocumentStore.getState().patch({ missingOnDisk: true });
    host.removeFile("/n/a.md");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    expect(host.files.get("/n/a.md")).toBe("ax");
    expect(doc().missingOnDisk).toBe(false);

    editor.type("y");
    DocumentStore.getState().patch({ missingOnDisk: true });
    expect(await save(editor.ref)).toEqual({ status: "needs-overwrite-confirm" });
  });
});

describe("save: bytes UTF-8 could not read", () => {
  it("asks before the first save only; the written text holds U+FFFD", async () => {
    await openEdited("/n/bad.md", "a\uFFFDb\uFFFD\n");
    expect(doc().replacements).toBe(2);
    expect(await save(editor.ref)).toEqual({ status: "needs-invalid-bytes-confirm", count: 2 });
    expect(host.callsOf("save_file")).toEqual([]);
    expect(await save(editor.ref, { confirmedInvalidBytes: true })).toEqual({ status: "saved" });
    expect(doc().replacements).toBe(0);
    editor.type("y");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
  });
});

describe("save: legacy Japanese encodings", () => {
  it.each(["shift_jis", "euc-jp"] as const)("writes %s back with its own encoding and line endings", async (encoding) => {
    host.addFile("/n/j.md", "かな\r\n漢字\r\n").setEncoding("/n/j.md", encoding);
    await openPath("/n/j.md", editor.ref);
    editor.type("ｶﾅ");
    expect(await save(editor.ref)).toEqual({ status: "saved" });
    expect(host.callsOf("save_file")[0]).toMatchObject({ encoding, eol: "crlf" });
    expect(host.files.get("/n/j.md")).toBe("かな\r\n漢字\r\nｶﾅ");
    expect(doc()).toMatchObject({ encoding, eol: "crlf" });
  });

  it("asks before falling back to UTF-8 for a character the encoding lacks; yes makes the tab UTF-8", async () => {
    host.addFile("/n/j.md", "かな\n").setEncoding("/n/j.md", "shift_jis");
    await openPath("/n/j.md", editor.ref);
    editor.type("😀");
    expect(await save(editor.ref)).toEqual({ status: "needs-utf8-confirm", encoding: "shift_jis" });
    expect(host.files.get("/n/j.md")).toBe("かな\n");
    expect(await save(editor.ref, { confirmedUtf8: true })).toEqual({ status: "saved" });
    expect(host.encodingOf("/n/j.md")).toBe("utf-8");
    expect(doc()).toMatchObject({ encoding: "utf-8", eol: "lf", dirty: false });
    expect(TabStore.getState().getActive()).toMatchObject({ encoding: "utf-8" });
  });

  it("leaves UTF-8 files to the plain UTF-8, LF write", async () => {
    await openEdited("/n/u.md", "\uFEFFa\r\n");
    await save(editor.ref);
    const args = host.callsOf("save_file")[0];
    expect(args).not.toHaveProperty("encoding");
    expect(args).not.toHaveProperty("eol");
    expect(host.files.get("/n/u.md")).toBe("a\nx");
  });

  it("Save As writes UTF-8 and turns the legacy tab into a UTF-8 one", async () => {
    host.addFile("/n/j.md", "かな\r\n").setEncoding("/n/j.md", "euc-jp");
    await openPath("/n/j.md", editor.ref);
    host.answerDialogs("/n/copy.md");
    expect(await saveAs(editor.ref)).toEqual({ status: "saved" });
    expect(host.encodingOf("/n/copy.md")).toBe("utf-8");
    expect(doc()).toMatchObject({ path: "/n/copy.md", encoding: "utf-8", eol: "lf" });
  });
});
