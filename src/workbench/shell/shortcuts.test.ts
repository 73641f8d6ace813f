import { describe, expect, it } from "vitest";
import { decideShortcut, type ShortcutContext, type ShortcutKey } from "./shortcuts";

const key = (k: string, mods: Partial<ShortcutKey> = {}): ShortcutKey => ({
  key: k,
  ctrlKey: true,
  metaKey: false,
  shiftKey: false,
  isComposing: false,
  keyCode: k.toUpperCase().charCodeAt(0),
  ...mods,
});

const everything: ShortcutContext = { hasDocument: true, hasUnsavedChanges: true, activeTabId: "tab-1" };
const nothing: ShortcutContext = { hasDocument: false, hasUnsavedChanges: false, activeTabId: null };

describe("decideShortcut", () => {
  it.each([
    ["Ctrl+S", key("s"), everything, { action: "save", preventDefault: true }],
    ["Ctrl+S with Caps Lock (S, no Shift)", key("S"), everything, { action: "save", preventDefault: true }],
    ["Meta+S", key("s", { ctrlKey: false, metaKey: true }), everything, { action: "save", preventDefault: true }],
    ["Ctrl+S with nothing to save", key("s"), nothing, { action: null, preventDefault: true }],
    ["Ctrl+Shift+S", key("S", { shiftKey: true }), everything, { action: "save-as", preventDefault: true }],
    ["Ctrl+Shift+S with Caps Lock (s)", key("s", { shiftKey: true }), everything, { action: "save-as", preventDefault: true }],
    ["Ctrl+Shift+S without a document", key("S", { shiftKey: true }), nothing, { action: null, preventDefault: true }],
    ["Ctrl+Shift+E", key("E", { shiftKey: true }), nothing, { action: "toggle-explorer", preventDefault: true }],
    ["Ctrl+Shift+O", key("O", { shiftKey: true }), nothing, { action: "toggle-outline", preventDefault: true }],
    ["Meta+Shift+o", key("o", { ctrlKey: false, metaKey: true, shiftKey: true }), nothing, { action: "toggle-outline", preventDefault: true }],
    ["Ctrl+W with a tab", key("w"), everything, { action: "close-tab", preventDefault: true }],
    ["Ctrl+Shift+W with a tab", key("W", { shiftKey: true }), everything, { action: "close-tab", preventDefault: true }],
    ["Ctrl+W without a tab", key("w"), nothing, { action: null, preventDefault: false }],
    ["Ctrl+O", key("o"), nothing, { action: "open-file", preventDefault: true }],
    ["Ctrl+O with Caps Lock", key("O"), nothing, { action: "open-file", preventDefault: true }],
    ["Ctrl+N", key("n"), nothing, { action: "new-file", preventDefault: true }],
    ["Ctrl+Shift+N", key("N", { shiftKey: true }), nothing, { action: "open-folder", preventDefault: true }],
    ["Ctrl+F", key("f"), nothing, { action: "find", preventDefault: true }],
    ["Ctrl+Shift+F", key("F", { shiftKey: true }), nothing, { action: "search-workspace", preventDefault: true }],
    ["Ctrl+H", key("h"), nothing, { action: "replace", preventDefault: true }],
    ["Ctrl+G", key("g"), nothing, { action: "go-to-line", preventDefault: true }],
    ["Ctrl+=", key("="), nothing, { action: "zoom-in", preventDefault: true }],
    ["Ctrl++ (Shift held)", key("+", { shiftKey: true }), nothing, { action: "zoom-in", preventDefault: true }],
    ["Ctrl+-", key("-"), nothing, { action: "zoom-out", preventDefault: true }],
    ["Ctrl+0", key("0"), nothing, { action: "zoom-reset", preventDefault: true }],
  ])("%s", (_name, event, ctx, expected) => {
    expect(decideShortcut(event, ctx)).toEqual(expected);
  });

  it.each([
    ["S without Ctrl or Meta", key("s", { ctrlKey: false })],
    ["Ctrl+E without Shift", key("e")],
    ["Ctrl+B", key("b")],
    ["Ctrl+S during an input-method composition", key("s", { isComposing: true })],
    ["Ctrl+S reported with key code 229", key("s", { keyCode: 229 })],
    ["Ctrl+W during a composition", key("w", { isComposing: true })],
  ])("%s is not a shortcut", (_name, event) => {
    expect(decideShortcut(event, everything)).toBeNull();
  });
});
