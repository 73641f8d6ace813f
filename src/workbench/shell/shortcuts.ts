// The window-wide keyboard shortcuts as a table of rules, checked in order.
// "Ctrl" is Ctrl or Meta. A rule that matches the keys decides alone, even
// when its condition fails: Ctrl+S with nothing to save still keeps the web
// view from acting on the key.
import { isComposingKey } from "../../shared/ime";

export type ShortcutAction =
  | "save-as"
  | "save"
  | "toggle-explorer"
  | "toggle-outline"
  | "close-tab"
  | "open-file"
  | "new-file"
  | "open-folder"
  | "find"
  | "search-workspace"
  | "replace"
  | "go-to-line"
  | "zoom-in"
  | "zoom-out"
  | "zoom-reset";

export interface ShortcutContext {
  hasDocument: boolean;
  hasUnsavedChanges: boolean;
  activeTabId: string | null;
}

export interface ShortcutDecision {
  // null: the keys are ours but there is nothing to do right now.
  action: ShortcutAction | null;
  preventDefault: boolean;
}

export type ShortcutKey = Pick<KeyboardEvent, "key" | "ctrlKey" | "metaKey" | "shiftKey" | "isComposing" | "keyCode">;

interface ShortcutRule {
  matches(e: ShortcutKey): boolean;
  decide(ctx: ShortcutContext): ShortcutDecision;
}

const isS = (e: ShortcutKey) => e.key === "s" || e.key === "S";
const isW = (e: ShortcutKey) => e.key === "w" || e.key === "W";
const lower = (e: ShortcutKey) => e.key.toLowerCase();

// Shift, not the letter's case, chooses between save and save as: with Caps
// Lock on, Ctrl+S arrives as "S" without Shift and must still save.
const SHORTCUT_RULES: ShortcutRule[] = [
  {
    matches: (e) => isS(e) && e.shiftKey,
    decide: (ctx) => ({ action: ctx.hasDocument ? "save-as" : null, preventDefault: true }),
  },
  {
    matches: (e) => isS(e) && !e.shiftKey,
    decide: (ctx) => ({ action: ctx.hasUnsavedChanges ? "save" : null, preventDefault: true }),
  },
  {
    matches: (e) => e.shiftKey && lower(e) === "e",
    decide: () => ({ action: "toggle-explorer", preventDefault: true }),
  },
  {
    matches: (e) => e.shiftKey && lower(e) === "o",
    decide: () => ({ action: "toggle-outline", preventDefault: true }),
  },
  {
    // Shift is not examined: Ctrl+Shift+W closes the tab too. With no tab
    // open the key passes through untouched.
    matches: isW,
    decide: (ctx) =>
      ctx.activeTabId === null ? { action: null, preventDefault: false } : { action: "close-tab", preventDefault: true },
  },
];

// Keys that act the same whatever the condition: the toolbar's file buttons
// are always enabled, and the editor is always there to search in. Letters
// are compared in lower case, so Caps Lock changes nothing.
const ALWAYS: readonly { matches: (e: ShortcutKey) => boolean; action: ShortcutAction }[] = [
  { matches: (e) => !e.shiftKey && lower(e) === "o", action: "open-file" },
  { matches: (e) => e.shiftKey && lower(e) === "n", action: "open-folder" },
  { matches: (e) => !e.shiftKey && lower(e) === "n", action: "new-file" },
  { matches: (e) => !e.shiftKey && lower(e) === "f", action: "find" },
  { matches: (e) => e.shiftKey && lower(e) === "f", action: "search-workspace" },
  { matches: (e) => !e.shiftKey && lower(e) === "h", action: "replace" },
  { matches: (e) => !e.shiftKey && lower(e) === "g", action: "go-to-line" },
  // "=" and "+" share a key on most layouts; "+" also comes from the keypad
  // and, on Japanese layouts, with Shift from the ";" key.
  { matches: (e) => e.key === "=" || e.key === "+", action: "zoom-in" },
  { matches: (e) => e.key === "-" || e.key === "_", action: "zoom-out" },
  { matches: (e) => e.key === "0", action: "zoom-reset" },
];

for (const { matches, action } of ALWAYS) {
  SHORTCUT_RULES.push({ matches, decide: () => ({ action, preventDefault: true }) });
}

// null when the key press is not a shortcut at all. A key that belongs to an
// input-method composition never is: committing Japanese text must not save.
export function decideShortcut(e: ShortcutKey, ctx: ShortcutContext): ShortcutDecision | null {
  if (isComposingKey(e as KeyboardEvent)) return null;
  if (!e.ctrlKey && !e.metaKey) return null;
  const rule = SHORTCUT_RULES.find((r) => r.matches(e));
  return rule ? rule.decide(ctx) : null;
}
