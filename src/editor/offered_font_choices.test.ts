import { describe, expect, it } from "vitest";
import { fontChoices, type FontChoice } from "./font_choices";
import { NOT_INSTALLED_MARK, offeredFontChoices } from "./offered_font_choices";

const choice = (id: string, families: string[]): FontChoice => ({ id, label: id, families, css: "" });

// A small table: the default, two choices sharing a Linux face, one with a
// face of its own.
const table = [
  choice("default", []),
  choice("gothic", ["Windows Gothic", "Linux Gothic"]),
  choice("ui", ["Mac UI", "Linux Gothic"]),
  choice("mincho", ["Linux Mincho"]),
];

const offered = (installed: string[] | null, currentId = "default") =>
  offeredFontChoices(table, installed && new Set(installed), currentId).map((c) => c.label);

describe("offeredFontChoices", () => {
  it.each([
    ["nothing known: every choice", null, "default", ["default", "gothic", "ui", "mincho"]],
    ["no face installed: the default alone", [], "default", ["default"]],
    ["a shared face offers every choice that names it", ["Linux Gothic"], "default", ["default", "gothic", "ui"]],
    ["one face of several is enough", ["Windows Gothic"], "default", ["default", "gothic"]],
    ["families not in the table change nothing", ["DejaVu Sans"], "default", ["default"]],
    ["the stored choice stays, marked", ["Linux Gothic"], "mincho", ["default", "gothic", "ui", `mincho${NOT_INSTALLED_MARK}`]],
    ["an installed stored choice is not marked", ["Linux Mincho"], "mincho", ["default", "mincho"]],
    ["a stored id naming no choice adds nothing", [], "gone", ["default"]],
  ])("%s", (_name, installed, currentId, labels) => {
    expect(offered(installed, currentId)).toEqual(labels);
  });

  it("marks which offered choices are installed, in table order", () => {
    expect(offeredFontChoices(table, new Set(["Linux Mincho"]), "ui")).toEqual([
      { id: "default", label: "default", installed: true },
      { id: "ui", label: `ui${NOT_INSTALLED_MARK}`, installed: false },
      { id: "mincho", label: "mincho", installed: true },
    ]);
  });

  it("offers a Debian desktop with the Noto CJK fonts a sans and a serif choice beside the default", () => {
    const debian = new Set(["Noto Sans CJK JP", "Noto Serif CJK JP", "Noto Sans Mono CJK JP", "DejaVu Sans"]);
    const ids = offeredFontChoices(fontChoices, debian, "default").map((c) => c.id);
    expect(ids).toContain("noto-sans-jp");
    expect(ids).toContain("mincho");
    expect(ids).not.toContain("meiryo");
  });
});
