// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { isEmptyPaste, pastedPicture } from "./image_paste";

// A clipboard as the web view hands it over: text by type, and items.
function clipboard(text: string, files: File[], itemsToo = true): DataTransfer {
  return {
    getData: (type: string) => (type === "text/plain" ? text : ""),
    types: [...(text ? ["text/plain"] : []), ...(files.length > 0 ? ["Files"] : [])],
    items: itemsToo ? files.map((file) => ({ kind: "file", type: file.type, getAsFile: () => file })) : [],
    files,
  } as unknown as DataTransfer;
}

const png = new File([new Uint8Array([0x89, 0x50, 0x4e, 0x47])], "image.png", { type: "image/png" });
const jpeg = new File([new Uint8Array([0xff, 0xd8])], "photo.jpg", { type: "image/jpeg" });
const pdf = new File(["%PDF"], "a.pdf", { type: "application/pdf" });

describe("pastedPicture: which pastes are pictures", () => {
  it.each([
    ["a picture alone", clipboard("", [png]), png],
    ["a picture only among the files", clipboard("", [png], false), png],
    ["another picture type (drawn to PNG later)", clipboard("", [jpeg]), jpeg],
    ["the first picture after a file that is not one", clipboard("", [pdf, png]), png],
  ])("%s is a picture", (_, data, picture) => {
    expect(pastedPicture(data)).toBe(picture);
  });

  it.each([
    ["text alone", clipboard("hello", [])],
    ["text with a picture (a copy from a web page)", clipboard("hello", [png])],
    ["a file that is not a picture", clipboard("", [pdf])],
    ["nothing", clipboard("", [])],
    ["no clipboard at all", null],
  ])("%s stays an ordinary paste", (_, data) => {
    expect(pastedPicture(data)).toBeNull();
  });
});

describe("isEmptyPaste: WebKitGTK's paste of a picture-only clipboard", () => {
  it("is a paste with no type and no file", () => {
    expect(isEmptyPaste(clipboard("", []))).toBe(true);
  });
  it.each([
    ["text", clipboard("hello", [])],
    ["a picture", clipboard("", [png])],
    ["no clipboard at all", null],
  ])("is not a paste of %s", (_, data) => {
    expect(isEmptyPaste(data)).toBe(false);
  });
});
