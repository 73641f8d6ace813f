// The fonts the user can pick for the editor text. Each choice names its
// look's faces on every desktop: the Windows and macOS ones first, then the
// Linux ones (Noto CJK, BIZ UD, IPAex), so one stored id gives the same look
// wherever the program runs. An empty `css` means the style sheet's own font
// lists apply.
export interface FontChoice {
  id: string;
  label: string;
  // The faces that give this choice its look, in order of preference; the
  // settings dialog offers the choice when any of them is installed.
  families: readonly string[];
  css: string;
}

// Colour emoji come from here wherever the text faces have no glyph for
// them; it stands last, so digits and symbols keep the text face.
export const EMOJI_FAMILY = "Noto Color Emoji";

function fontChoice(id: string, label: string, families: readonly string[], generic: string): FontChoice {
  const quoted = [...families, EMOJI_FAMILY].map((family) => `"${family}"`);
  return { id, label, families, css: [...quoted, generic].join(",") };
}

export const DEFAULT_FONT_ID = "default";

export const fontChoices: readonly FontChoice[] = [
  { id: DEFAULT_FONT_ID, label: "既定（凛・游ゴシック系）", families: [], css: "" },
  fontChoice(
    "yu-gothic",
    "游ゴシック",
    ["游ゴシック Medium", "Yu Gothic Medium", "Yu Gothic", "Noto Sans CJK JP"],
    "sans-serif",
  ),
  fontChoice("meiryo", "メイリオ", ["Meiryo", "メイリオ", "BIZ UDPGothic", "IPAexGothic"], "sans-serif"),
  fontChoice("yu-gothic-ui", "Yu Gothic UI", ["Yu Gothic UI", "Noto Sans CJK JP"], "sans-serif"),
  fontChoice("noto-sans-jp", "Noto Sans JP", ["Noto Sans JP", "Noto Sans CJK JP"], "sans-serif"),
  fontChoice("segoe-ui", "Segoe UI", ["Segoe UI", "Noto Sans", "DejaVu Sans"], "sans-serif"),
  fontChoice(
    "hiragino",
    "ヒラギノ角ゴ",
    ["Hiragino Kaku Gothic ProN", "ヒラギノ角ゴ ProN W3", "Noto Sans CJK JP"],
    "sans-serif",
  ),
  fontChoice(
    "mincho",
    "明朝体",
    ["游明朝", "Yu Mincho", "Hiragino Mincho ProN", "BIZ UDPMincho", "Noto Serif CJK JP", "IPAexMincho"],
    "serif",
  ),
];

export function findFontChoice(id: string): FontChoice | undefined {
  return fontChoices.find((choice) => choice.id === id);
}
