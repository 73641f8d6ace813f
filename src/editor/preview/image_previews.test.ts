// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { SettingsStore } from "../settings_store";
import { ShownDocumentStore } from "../shown_document";
import { ImagePreviewWidget, imagePreviewDecorations } from "./image_previews";
import { describeView, viewOf } from "./test_support";

const widget = (from: number, to: number, url: string, alt: string, src: string | null, inline: boolean) =>
  `${from}-${to} ImagePreviewWidget ${JSON.stringify({ url, alt, src, inline, estimate: inline ? -1 : 120 })}`;
const preview = widget(0, 15, "pic.png", "alt", "pic.png", false);

function viewAt(doc: string, caret: number) {
  return viewOf(doc, caret, { layers: [imagePreviewDecorations()] });
}

function listing(doc: string, caret: number): string[] {
  const view = viewAt(doc, caret);
  const result = describeView(view);
  view.destroy();
  return result;
}

describe("image previews", () => {
  // "![alt](pic.png)" 0-15, an empty line at 16, "next" 17-21.
  const doc = "![alt](pic.png)\n\nnext";
  it.each([
    ["on another line", 19, [preview]],
    ["on the empty line below", 16, [preview]],
    ["at the image's start", 0, []],
    ["at the image's end", 15, []],
  ])("caret %s: %j", (_where, caret, expected) => {
    expect(listing(doc, caret)).toEqual(expected);
  });

  it("previews regardless of the marks setting", () => {
    const view = viewOf(doc, 19, { marksShown: true, layers: [imagePreviewDecorations()] });
    expect(describeView(view)).toEqual([preview]);
    view.destroy();
  });

  it.each([
    ["with a title", '![alt](pic.png "title")'],
    ["a reference image", "![alt][pic]\n\n[pic]: pic.png"],
    ["with an alt text over two lines", "![a\nb](pic.png)"],
  ])("leaves an image %s as source", (_kind, source) => {
    expect(listing(`${source}\n\nnext`, source.length + 3)).toEqual([]);
  });

  it("shows every source while a composition is under way, and previews again after it", () => {
    const view = viewAt(`${doc}\n`, 22);
    // jsdom has no input method: the view is told it is composing.
    Object.defineProperty(view, "composing", { get: () => true, configurable: true });
    view.dispatch({ selection: { anchor: 21 } });
    expect(describeView(view)).toEqual([]);
    delete (view as { composing?: boolean }).composing;
    view.dispatch({ selection: { anchor: 22 } });
    expect(describeView(view)).toEqual([preview]);
    view.destroy();
  });

  it.each([
    ["a picture inside a link", "[![b](b.svg)](https://x.example)", [widget(1, 12, "b.svg", "b", "b.svg", true)]],
    [
      "two pictures on a line",
      "![a](a.svg) ![b](b.svg)",
      [widget(0, 11, "a.svg", "a", "a.svg", true), widget(12, 23, "b.svg", "b", "b.svg", true)],
    ],
    ["a picture after text", "see ![a](a.svg)", [widget(4, 15, "a.svg", "a", "a.svg", true)]],
    ["a picture alone, indented", "  ![a](a.svg)  ", [widget(2, 13, "a.svg", "a", "a.svg", false)]],
  ])("draws %s at text height unless it is alone on its line", (_kind, line, expected) => {
    expect(listing(`${line}\n\nnext`, line.length + 3)).toEqual(expected);
  });

  describe("where pictures load from", () => {
    afterEach(() => {
      ShownDocumentStore.getState().setPath(null);
      SettingsStore.getState().setLoadRemoteImages(true);
    });

    it("takes a relative address from the document's folder and follows a change of file", async () => {
      ShownDocumentStore.getState().setPath("/notes/a.md");
      const view = viewAt(doc, 19);
      expect(describeView(view)).toEqual([widget(0, 15, "pic.png", "alt", "/local-image/notes/pic.png", false)]);
      ShownDocumentStore.getState().setPath("/other/b.md");
      await Promise.resolve();
      expect(describeView(view)).toEqual([widget(0, 15, "pic.png", "alt", "/local-image/other/pic.png", false)]);
      view.destroy();
    });

    it("shows the alt text of a web picture while remote pictures are off", async () => {
      const view = viewAt("![ロゴ](https://x.example/l.png)\n\nnext", 34);
      expect(view.contentDOM.querySelector("img.cm-velora-image")?.getAttribute("referrerpolicy")).toBe("no-referrer");
      SettingsStore.getState().setLoadRemoteImages(false);
      await Promise.resolve();
      expect(view.contentDOM.querySelector("img.cm-velora-image")).toBeNull();
      expect(view.contentDOM.querySelector(".cm-velora-image-missing")?.textContent).toBe("ロゴ");
      view.destroy();
    });
  });

  it.each([
    ["its alt text", "![地図](gone.png)", "地図"],
    ["its address without an alt text", "![](gone.png)", "gone.png"],
    ["the name in its address without an alt text", "![](https://img.example/v/pkg/name.svg?style=flat)", "name.svg"],
  ])("shows %s in place of a picture that fails to load", (_what, source, text) => {
    const view = viewAt(`${source}\n\nnext`, source.length + 3);
    view.contentDOM.querySelector("img.cm-velora-image")?.dispatchEvent(new Event("error"));
    expect(view.contentDOM.querySelector("img.cm-velora-image")).toBeNull();
    expect(view.contentDOM.querySelector(".cm-velora-image-missing")?.textContent).toBe(text);
    view.destroy();
  });

  it("draws the picture from the address as written without a document file and keeps the caret on a press", () => {
    const view = viewAt(doc, 19);
    const img = view.contentDOM.querySelector("img.cm-velora-image") as HTMLImageElement;
    expect(img.getAttribute("src")).toBe("pic.png");
    expect(img.alt).toBe("alt");
    const press = new MouseEvent("mousedown", { bubbles: true, cancelable: true });
    img.dispatchEvent(press);
    expect(press.defaultPrevented).toBe(true);
    expect(view.state.selection.main.head).toBe(19);
    view.destroy();
  });

  it("estimates a standalone picture at the height it was drawn with, fixed per widget", async () => {
    const view = viewAt("![m](measured.png)\n\nnext", 20);
    const box = view.contentDOM.querySelector(".cm-velora-image-block") as HTMLElement;
    box.getBoundingClientRect = () => ({ height: 212 }) as DOMRect;
    const before = new ImagePreviewWidget("measured.png", "m");
    box.querySelector("img")?.dispatchEvent(new Event("load"));
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(new ImagePreviewWidget("measured.png", "other alt").estimatedHeight).toBe(212);
    expect(before.estimatedHeight).toBe(120);
    expect(new ImagePreviewWidget("measured.png", "m", "measured.png", true).estimatedHeight).toBe(-1);
    view.destroy();
  });

  it("keeps a drawn picture while address and alt text stay the same", () => {
    const picture = new ImagePreviewWidget("a.png", "x");
    expect(picture.eq(new ImagePreviewWidget("a.png", "x"))).toBe(true);
    expect(picture.eq(new ImagePreviewWidget("a.png", "y"))).toBe(false);
    expect(picture.eq(new ImagePreviewWidget("b.png", "x"))).toBe(false);
    expect(picture.eq(new ImagePreviewWidget("a.png", "x", "/local-image/a.png"))).toBe(false);
    expect(picture.eq(new ImagePreviewWidget("a.png", "x", "a.png", true))).toBe(false);
  });
});
