// The window-wide keyboard shortcuts as a table of rules, checked in order.
// "Ctrl" is Ctrl or Meta. A rule that matches the keys decides alone, even
// when its condition fails: Ctrl+S with nothing to save still keeps the web
// view from acting on the key.
import { isComposingKey } from "../../shared/ime";

export type ShortcutAction = "save-as" | "save" | "toggle-explorer" | "toggle-outline" | "close-tab";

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

// null when the key press is not a shortcut at all. A key that belongs to an
// input-method composition never is: committing Japanese text must not save.
export function decideShortcut(e: ShortcutKey, ctx: ShortcutContext): ShortcutDecision | null {
  if (isComposingKey(e as KeyboardEvent)) return null;
  if (!e.ctrlKey && !e.metaKey) return null;
  const rule = SHORTCUT_RULES.find((r) => r.matches(e));
  return rule ? rule.decide(ctx) : null;
}
