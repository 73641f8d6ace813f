// The fonts the user can pick for the editor text. An empty `css` means the
// style sheet's own font lists apply.
export interface FontChoice {
  id: string;
  label: string;
  css: string;
}

export const fontChoices: readonly FontChoice[] = [
  { id: "default", label: "既定（凛・游ゴシック系）", css: "" },
  { id: "yu-gothic", label: "游ゴシック", css: '"游ゴシック Medium","Yu Gothic Medium","Yu Gothic",sans-serif' },
  { id: "meiryo", label: "メイリオ", css: 'Meiryo,"メイリオ",sans-serif' },
  { id: "yu-gothic-ui", label: "Yu Gothic UI", css: '"Yu Gothic UI",sans-serif' },
  { id: "noto-sans-jp", label: "Noto Sans JP", css: '"Noto Sans JP",sans-serif' },
  { id: "segoe-ui", label: "Segoe UI", css: '"Segoe UI",sans-serif' },
  { id: "hiragino", label: "ヒラギノ角ゴ", css: '"Hiragino Kaku Gothic ProN","ヒラギノ角ゴ ProN W3",sans-serif' },
];

export function findFontChoice(id: string): FontChoice | undefined {
  return fontChoices.find((choice) => choice.id === id);
}
