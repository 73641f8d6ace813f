// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { goToAnchor, linkAddressAt } from "./link_following";
import { stateOf, viewOf } from "./test_support";

describe("linkAddressAt", () => {
  // Each case: the text, and a position inside the part being pressed.
  it.each([
    ["the text of an inline link", "see [guide](docs/guide.md) here", 6, "docs/guide.md"],
    ["the address of an inline link", "[g](https://x.example/a)", 10, "https://x.example/a"],
    ["a picture inside a link", "[![b](b.svg)](https://ci.example)", 2, "https://ci.example"],
    ["an address in angle brackets", "mail <mailto:a@example.com>", 8, "mailto:a@example.com"],
    ["a bare web address", "at https://x.example/p now", 6, "https://x.example/p"],
    ["a picture outside any link", "![b](b.svg)", 2, null],
    ["a reference link", "[x][r]\n\n[r]: https://x.example", 1, null],
    ["plain text", "just text", 3, null],
  ])("%s", (_what, doc, pos, address) => {
    expect(linkAddressAt(stateOf(doc, 0), pos)).toBe(address);
  });
});

describe("goToAnchor", () => {
  it("puts the caret on the heading the anchor names, Japanese and repeats included", () => {
    const doc = "# Intro\n\n## 使い方\n\ntext\n\n## Usage\n\n## Usage\n";
    const view = viewOf(doc, 0, { layers: [] });
    expect(goToAnchor(view, "%E4%BD%BF%E3%81%84%E6%96%B9")).toBe(false);
    expect(goToAnchor(view, "使い方")).toBe(true);
    expect(view.state.selection.main.head).toBe(doc.indexOf("## 使い方"));
    expect(goToAnchor(view, "usage-1")).toBe(true);
    expect(view.state.selection.main.head).toBe(doc.lastIndexOf("## Usage"));
    expect(goToAnchor(view, "missing")).toBe(false);
    view.destroy();
  });
});
