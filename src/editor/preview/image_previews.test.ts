// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { ImagePreviewWidget, imagePreviewDecorations } from "./image_previews";
import { describeView, viewOf } from "./test_support";

const preview = '0-15 ImagePreviewWidget {"url":"pic.png","alt":"alt"}';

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

  it("draws the picture from the address as written and keeps the caret on a press", () => {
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

  it("keeps a drawn picture while address and alt text stay the same", () => {
    const widget = new ImagePreviewWidget("a.png", "x");
    expect(widget.eq(new ImagePreviewWidget("a.png", "x"))).toBe(true);
    expect(widget.eq(new ImagePreviewWidget("a.png", "y"))).toBe(false);
    expect(widget.eq(new ImagePreviewWidget("b.png", "x"))).toBe(false);
  });
});
