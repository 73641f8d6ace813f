// Turns the size and font settings into the typography variables on the page
// root. The editor theme and the design tokens read these variables, so one
// write restyles every piece of text that follows the settings.
import { findFontChoice } from "./font_choices";

export interface FontSettings {
  bodyFontPt: number;
  fontId: string;
}

// Latin faces come first so that Latin letters in mixed text keep a Latin
// face and Japanese characters fall through to the chosen Japanese one.
const LATIN_FACES = '"Inter","Segoe UI","SF Pro Text",';

// Points to CSS pixels, rounded to two decimals: 11 pt gives 14.67px.
export function ptToPx(pt: number): string {
  return `${Math.round(((pt * 96) / 72) * 100) / 100}px`;
}

// Sizes at the default 11 pt body; other body sizes scale all of them alike.
const SCALED_SIZES: ReadonlyArray<readonly [string, number]> = [
  ["--fs-h1", 18],
  ["--fs-h2", 12.5],
  ["--fs-h3", 11.5],
  ["--fs-code", 10],
  ["--fs-table", 10],
];

export function applyFontSettings(settings: FontSettings, root: HTMLElement = document.documentElement): void {
  const style = root.style;
  const scale = settings.bodyFontPt / 11;
  style.setProperty("--fs-body", ptToPx(settings.bodyFontPt));
  style.setProperty("--fs-h456", ptToPx(settings.bodyFontPt));
  for (const [name, pt] of SCALED_SIZES) style.setProperty(name, ptToPx(pt * scale));

  const css = findFontChoice(settings.fontId)?.css ?? "";
  if (css) {
    style.setProperty("--jp-en", LATIN_FACES + css);
    style.setProperty("--jp", css);
  } else {
    style.removeProperty("--jp-en");
    style.removeProperty("--jp");
  }
}
