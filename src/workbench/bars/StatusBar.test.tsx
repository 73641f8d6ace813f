// @vitest-environment jsdom
import { act, cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { EMPTY_DOCUMENT } from "../../documents/tabs/document_snapshot";
import { DocumentStore } from "../../documents/tabs/document_store";
import { StatusBar } from "./StatusBar";
import { encodingLabel, eolLabel, pathPieces } from "./status_labels";

afterEach(() => {
  cleanup();
  DocumentStore.setState({ ...EMPTY_DOCUMENT });
});

describe("encodingLabel and eolLabel", () => {
  it.each([
    ["utf-8-bom", "UTF-8 BOM"],
    ["utf-8", "UTF-8"],
    ["anything", "UTF-8"],
    ["shift_jis", "Shift_JIS"],
    ["euc-jp", "EUC-JP"],
  ])("encoding %s reads %s", (value, label) => expect(encodingLabel(value)).toBe(label));

  it("counts the bytes UTF-8 could not read", () => {
    expect(encodingLabel("utf-8", 19)).toBe("UTF-8（不正なバイト 19 箇所）");
  });

  it.each([
    ["crlf", "CRLF"],
    ["lf", "LF"],
    ["", "LF"],
  ])("line ends %j read %s", (value, label) => expect(eolLabel(value)).toBe(label));
});

describe("pathPieces", () => {
  const read = (text: string) => pathPieces(text).map((p) => (p.separator ? `[${p.text}]` : p.text));
  it.each([
    ["/n/パ.md", ["[/]", "n", "[/]", "パ.md"]],
    ["C:\\n\\a.md", ["C:", "[\\]", "n", "[\\]", "a.md"]],
    ["/n/a.md（ディスク上にありません）", ["[/]", "n", "[/]", "a.md（ディスク上にありません）"]],
    ["（未保存）", ["（未保存）"]],
  ])("cuts %j at its separators", (text, pieces) => expect(read(text)).toEqual(pieces));
});

describe("StatusBar", () => {
  const items = () => Array.from(screen.getByRole("status").children) as HTMLElement[];
  const read = () => items().map((el) => [el.className, el.textContent, el.getAttribute("title")]);

  it.each([
    {
      name: "no document",
      doc: {},
      expected: [
        ["statusbar-item", "文書なし", null],
        ["statusbar-spacer", "", null],
        ["statusbar-item", "—", null],
        ["statusbar-sep", "·", null],
        ["statusbar-item", "—", null],
      ],
    },
    {
      name: "a new document",
      doc: { isNew: true, displayName: "無題" },
      expected: [
        ["statusbar-item", "（未保存）", null],
        ["statusbar-spacer", "", null],
        ["statusbar-item", "UTF-8", "保存時: UTF-8 / LF"],
        ["statusbar-sep", "·", null],
        ["statusbar-item", "LF", "保存時: UTF-8 / LF"],
      ],
    },
    {
      name: "a file read with a BOM and CR LF",
      doc: { path: "C:\\notes\\a.md", encoding: "utf-8-bom" as const, eol: "crlf" as const },
      expected: [
        ["statusbar-item", "C:\\notes\\a.md", "C:\\notes\\a.md"],
        ["statusbar-spacer", "", null],
        ["statusbar-item", "UTF-8 BOM", "保存時: UTF-8 / LF"],
        ["statusbar-sep", "·", null],
        ["statusbar-item", "CRLF", "保存時: UTF-8 / LF"],
      ],
    },
    {
      name: "a Shift_JIS file with CR LF",
      doc: { path: "/n/j.md", encoding: "shift_jis" as const, eol: "crlf" as const },
      expected: [
        ["statusbar-item", "/n/j.md", "/n/j.md"],
        ["statusbar-spacer", "", null],
        ["statusbar-item", "Shift_JIS", "保存時: Shift_JIS / CRLF"],
        ["statusbar-sep", "·", null],
        ["statusbar-item", "CRLF", "保存時: Shift_JIS / CRLF"],
      ],
    },
    {
      name: "a file with unreadable bytes that is gone from disk",
      doc: { path: "/n/bad.md", replacements: 3, missingOnDisk: true },
      expected: [
        ["statusbar-item", "/n/bad.md（ディスク上にありません）", "/n/bad.md"],
        ["statusbar-spacer", "", null],
        ["statusbar-item warn", "UTF-8（不正なバイト 3 箇所）", "保存時: UTF-8 / LF"],
        ["statusbar-sep", "·", null],
        ["statusbar-item", "LF", "保存時: UTF-8 / LF"],
      ],
    },
  ])("reads correctly for $name", ({ doc, expected }) => {
    DocumentStore.setState(doc);
    render(<StatusBar />);
    expect(read()).toEqual(expected);
  });

  it("gives a path's separators spans of their own, the text staying the path", () => {
    // A file opened through `gio open`: at the bar's size the slash before
    // パ read as two slashes until the separators got room.
    const path = "/home/u/notes/パッケージ確認.md";
    DocumentStore.setState({ path });
    render(<StatusBar />);
    const separators = items()[0].querySelectorAll(".statusbar-path-sep");
    expect([items()[0].textContent, separators.length]).toEqual([path, 4]);
  });

  it("hides the separator from assistive technology and follows the store", () => {
    render(<StatusBar />);
    expect(items()[3].getAttribute("aria-hidden")).toBe("true");
    act(() => DocumentStore.setState({ path: "/n/b.md" }));
    expect(items()[0].textContent).toBe("/n/b.md");
  });
});
