// @vitest-environment jsdom
import { beforeEach, describe, expect, it } from "vitest";
import { findFontChoice, fontChoices } from "./font_choices";
import { applyFontSettings, ptToPx } from "./font_settings";

const root = document.documentElement;
const variable = (name: string) => root.style.getPropertyValue(name);
const sizes = () =>
  ["--fs-body", "--fs-h1", "--fs-h2", "--fs-h3", "--fs-h456", "--fs-code", "--fs-table"].map(variable);

beforeEach(() => root.removeAttribute("style"));

describe("applyFontSettings", () => {
  it.each([
    [11, ["14.67px", "24px", "16.67px", "15.33px", "14.67px", "13.33px", "13.33px"]],
    [8, ["10.67px", "17.45px", "12.12px", "11.15px", "10.67px", "9.7px", "9.7px"]],
    [18, ["24px", "39.27px", "27.27px", "25.09px", "24px", "21.82px", "21.82px"]],
  ])("writes the size variables for %s pt", (pt, expected) => {
    applyFontSettings({ bodyFontPt: pt, fontId: "default" });
    expect(sizes()).toEqual(expected);
  });

  it("sets both font lists for a chosen font and removes them for default or an unknown id", () => {
    applyFontSettings({ bodyFontPt: 11, fontId: "meiryo" });
    const meiryo = '"Meiryo","メイリオ","BIZ UDPGothic","IPAexGothic","Noto Color Emoji",sans-serif';
    expect(variable("--jp-en")).toBe(`"Inter","Segoe UI","SF Pro Text",${meiryo}`);
    expect(variable("--jp")).toBe(meiryo);
    applyFontSettings({ bodyFontPt: 11, fontId: "default" });
    expect([variable("--jp-en"), variable("--jp")]).toEqual(["", ""]);
    applyFontSettings({ bodyFontPt: 11, fontId: "hiragino" });
    applyFontSettings({ bodyFontPt: 11, fontId: "gone" });
    expect([variable("--jp-en"), variable("--jp")]).toEqual(["", ""]);
  });
});

describe("fontChoices", () => {
  it("keeps every id a stored setting may hold", () => {
    const ids = ["default", "yu-gothic", "meiryo", "yu-gothic-ui", "noto-sans-jp", "segoe-ui", "hiragino"];
    for (const id of ids) expect(findFontChoice(id)?.id).toBe(id);
  });

  it("ends each list with the colour emoji face, then the generic family", () => {
    for (const choice of fontChoices.filter((c) => c.id !== "default")) {
      expect(choice.css).toMatch(/"Noto Color Emoji",(sans-serif|serif)$/);
      expect(choice.families.length).toBeGreaterThan(0);
    }
  });
});

describe("ptToPx", () => {
  it.each([
    [11, "14.67px"],
    [18, "24px"],
    [10.5, "14px"],
  ])("%s pt is %s", (pt, px) => expect(ptToPx(pt)).toBe(px));
});
