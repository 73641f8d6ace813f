// The find panel's fields and options, kept in the editor state so that
// closing and reopening the panel (or switching tabs and back) keeps them.
import { StateEffect, StateField } from "@codemirror/state";
import type { FindOptions } from "./find_query";

export interface FindPanelOptions extends FindOptions {
  // Whether the replace row is shown (Ctrl+H shows it, Ctrl+F leaves it as it was).
  replaceShown: boolean;
}

export const setFindOptions = StateEffect.define<Partial<FindPanelOptions>>();

const INITIAL: FindPanelOptions = {
  search: "",
  replace: "",
  caseSensitive: false,
  wholeWord: false,
  regexp: false,
  ignoreWidth: false,
  replaceShown: false,
};

export const findOptionsField = StateField.define<FindPanelOptions>({
  create: () => INITIAL,
  update(value, tr) {
    for (const effect of tr.effects) if (effect.is(setFindOptions)) value = { ...value, ...effect.value };
    return value;
  },
});
