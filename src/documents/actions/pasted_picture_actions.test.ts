// @vitest-environment jsdom
import { undo } from "@codemirror/commands";
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { setImagePasteTarget } from "../../editor/image_paste";
import { NoticeStore } from "../../shared/notice_store";
import { DocumentStore } from "../tabs/document_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { newPlainDocument } from "./new_documents";
import { openPath } from "./open_actions";
import { keepPastedPicture, SAVE_BEFORE_PASTE_NOTICE } from "./pasted_picture_actions";

const PNG_BYTES = "\x89PNG\r\n\x1a\n\x00\x00\x00\rIHDR";
const png = () => new File([Uint8Array.from(PNG_BYTES, (c) => c.charCodeAt(0))], "image.png", { type: "image/png" });

let host: FakeHost;
let editor: TestEditor;
let unbind: () => void;

beforeEach(() => {
  resetStores();
  NoticeStore.getState().clear();
  host = installFakeHost();
  editor = createTestEditor();
  unbind = setImagePasteTarget({ keepPicture: (picture) => keepPastedPicture(picture, editor.ref) });
});
afterEach(() => {
  unbind();
  editor.destroy();
});

// A paste event as the web view sends it to the editor.
function paste(text: string, files: File[]): Event {
  const event = new Event("paste", { bubbles: true, cancelable: true });
  Object.defineProperty(event, "clipboardData", {
    value: {
      getData: (type: string) => (type === "text/plain" ? text : ""),
      items: files.map((file) => ({ kind: "file", type: file.type, getAsFile: () => file })),
      files,
    },
  });
  editor.view.contentDOM.dispatchEvent(event);
  return event;
}

// Lets the paste's chain of host answers and file reads run to its end.
async function settle(): Promise<void> {
  for (let i = 0; i < 20; i++) await new Promise((resolve) => setTimeout(resolve, 0));
}

const notices = () => NoticeStore.getState().notices.map((n) => n.text);

describe("pasting a picture into a saved document", () => {
  beforeEach(async () => {
    host.addFile("/notes/day.md", "before after");
    await openPath("/notes/day.md", editor.ref);
    editor.select(7);
  });

  it("keeps the PNG in assets/ and writes its image at the caret as one undoable change", async () => {
    const event = paste("", [png()]);
    await settle();

    expect(event.defaultPrevented).toBe(true);
    expect(host.files.get("/notes/assets/2026-12-16-001503.png")).toBe(PNG_BYTES);
    expect(host.callsOf("save_pasted_image")).toEqual([
      { documentPath: "/notes/day.md", pngBase64: btoa(PNG_BYTES) },
    ]);
    expect(editor.text()).toBe("before ![](assets/2026-12-16-001503.png)after");
    expect(editor.view.state.selection.main.head).toBe(7 + "![](assets/2026-12-16-001503.png)".length);

    undo(editor.view);
    expect(editor.text()).toBe("before after");
  });

  it("takes the next name when the first is taken", async () => {
    host.addFile("/notes/assets/2026-12-16-001503.png", "older");
    paste("", [png()]);
    await settle();
    expect(editor.text()).toBe("before ![](assets/2026-12-16-001503-2.png)after");
    expect(host.files.get("/notes/assets/2026-12-16-001503.png")).toBe("older");
  });

  it("leaves a text paste to the editor, even with a picture beside the text", async () => {
    paste("hello", [png()]);
    await settle();
    expect(editor.text()).toBe("before helloafter");
    expect(host.callsOf("save_pasted_image")).toEqual([]);
  });

  it("shows the host's refusal and inserts nothing", async () => {
    host.failCommand("save_pasted_image", "io error: pasted picture is larger than 50 MB");
    paste("", [png()]);
    await settle();
    expect(editor.text()).toBe("before after");
    expect(notices()).toEqual(["画像を保存できませんでした: io error: pasted picture is larger than 50 MB"]);
  });
});

describe("pasting a picture into a new document", () => {
  beforeEach(async () => {
    await newPlainDocument(editor.ref);
    editor.type("# 見出し\n");
    editor.select(editor.view.state.doc.length);
  });

  it("asks for a place to save first; cancelled, nothing is kept or inserted and a notice says why", async () => {
    host.answerDialogs(null);
    paste("", [png()]);
    await settle();

    expect(host.callsOf("plugin:dialog|save")).toHaveLength(1);
    expect(host.callsOf("save_pasted_image")).toEqual([]);
    expect(editor.text()).toBe("# 見出し\n");
    expect(notices()).toEqual([SAVE_BEFORE_PASTE_NOTICE]);
  });

  it("saved, the picture goes beside the new file", async () => {
    host.addFolder("/elsewhere").answerDialogs("/elsewhere/p.md");
    paste("", [png()]);
    await settle();

    expect(DocumentStore.getState().path).toBe("/elsewhere/p.md");
    expect(host.files.get("/elsewhere/p.md")).toBe("# 見出し\n");
    expect(host.files.get("/elsewhere/assets/2026-12-16-001503.png")).toBe(PNG_BYTES);
    expect(editor.text()).toBe("# 見出し\n![](assets/2026-12-16-001503.png)");
  });
});
