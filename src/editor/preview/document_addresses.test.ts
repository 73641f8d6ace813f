import { describe, expect, it } from "vitest";
import { headingForAnchor, headingSlug, imageSource, linkTarget, localPathOf } from "./document_addresses";

const doc = "/home/u/notes/read me.md";

describe("localPathOf", () => {
  it.each([
    ["pic.png", "/home/u/notes/pic.png"],
    ["./img/pic.png", "/home/u/notes/img/pic.png"],
    ["../shared/a%20b.png", "/home/u/shared/a b.png"],
    ["img/画像.png?raw=true#frag", "/home/u/notes/img/画像.png"],
    ["/abs//x/./y.png", "/abs/x/y.png"],
    ["file:///tmp/x%20y.png", "/tmp/x y.png"],
    ["file://localhost/tmp/x.png", "/tmp/x.png"],
    ["100%.png", "/home/u/notes/100%.png"],
    ["https://example.com/x.png", null],
    ["mailto:a@b", null],
    ["#top", null],
    ["", null],
  ])("%j → %j", (address, path) => {
    expect(localPathOf(address, doc)).toBe(path);
  });

  it("has no folder for a relative address of a document without a file", () => {
    expect(localPathOf("pic.png", null)).toBeNull();
    expect(localPathOf("/abs/pic.png", null)).toBe("/abs/pic.png");
  });
});

describe("imageSource", () => {
  it.each([
    ["a relative picture", "img/a b.png", doc, true, "/local-image/home/u/notes/img/a%20b.png"],
    ["a Japanese name", "画像.png", doc, true, "/local-image/home/u/notes/%E7%94%BB%E5%83%8F.png"],
    ["a file address", "file:///tmp/p.svg", doc, true, "/local-image/tmp/p.svg"],
    ["a web picture", "https://img.example/b.svg", doc, true, "https://img.example/b.svg"],
    ["a web picture with remote pictures off", "https://img.example/b.svg", doc, false, null],
    ["a data picture", "data:image/png;base64,AAAA", doc, false, "data:image/png;base64,AAAA"],
    ["another scheme", "javascript:alert(1)", doc, true, null],
    ["the sample's own picture", "/sample.svg", null, true, "/sample.svg"],
    ["a relative picture without a file", "pic.png", null, true, "pic.png"],
  ])("%s", (_name, address, documentPath, remote, source) => {
    expect(imageSource(address, documentPath, remote)).toBe(source);
  });
});

describe("linkTarget", () => {
  it.each([
    ["https://example.com/a#b", { kind: "web", url: "https://example.com/a#b" }],
    ["mailto:a@example.com", { kind: "web", url: "mailto:a@example.com" }],
    ["other.md", { kind: "document", path: "/home/u/notes/other.md", anchor: null }],
    ["../docs/guide.markdown#インストール", { kind: "document", path: "/home/u/docs/guide.markdown", anchor: "インストール" }],
    ["#%E4%BD%BF%E3%81%84%E6%96%B9", { kind: "anchor", anchor: "使い方" }],
    ["picture.png", null],
    ["ftp://example.com/a.md", null],
    ["#", null],
  ])("%j", (address, target) => {
    expect(linkTarget(address, doc)).toEqual(target);
  });
});

describe("heading anchors", () => {
  it.each([
    ["Getting Started", "getting-started"],
    ["API: `parse(text)`", "api-parsetext"],
    ["使い方 (基本)", "使い方-基本"],
    ["snake_case & more", "snake_case--more"],
    ["Ünïcode Ça", "ünïcode-ça"],
  ])("%j → %j", (text, slug) => {
    expect(headingSlug(text)).toBe(slug);
  });

  it("numbers repeated headings and ignores the anchor's case", () => {
    const headings = ["Usage", "Options", "Usage", "Usage"];
    expect(headingForAnchor(headings, "usage")).toBe(0);
    expect(headingForAnchor(headings, "usage-1")).toBe(2);
    expect(headingForAnchor(headings, "Usage-2")).toBe(3);
    expect(headingForAnchor(headings, "usage-3")).toBe(-1);
  });
});
