// The rules of the chip field, kept apart from the component so they can be
// read (and tested) as a table.

// Unicode white space, the ideographic space U+3000 included: a Japanese
// keyboard types that space by default.
const EDGE_SPACE = /^\p{White_Space}+|\p{White_Space}+$/gu;

export function trimChipText(text: string): string {
  return text.replace(EDGE_SPACE, "");
}

export interface ChipCommit {
  // The new list to report, or null when the list stays as it is.
  values: string[] | null;
  // What the text field holds afterwards.
  text: string;
}

// Blank text stays in the field (nothing to commit, nothing lost); a value
// already chosen is not added twice, but the field is cleared as if it were.
export function commitChip(values: readonly string[], text: string): ChipCommit {
  const value = trimChipText(text);
  if (value === "") return { values: null, text };
  if (values.includes(value)) return { values: null, text: "" };
  return { values: [...values, value], text: "" };
}

export type ChipKeyAction = "commit" | "remove-last" | "none";

export interface ChipKeyContext {
  key: string;
  composing: boolean;
  text: string;
  valueCount: number;
}

// While an input method composes, its keys belong to it: the Enter that
// confirms a conversion must never also commit a chip.
export function chipKeyAction({ key, composing, text, valueCount }: ChipKeyContext): ChipKeyAction {
  if (composing) return "none";
  if (key === "Enter" || key === ",") return "commit";
  if (key === "Tab") return trimChipText(text) !== "" ? "commit" : "none";
  if (key === "Backspace" && text === "" && valueCount > 0) return "remove-last";
  return "none";
}
