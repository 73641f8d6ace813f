// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { ruleDecorations } from "./rules";
import { describeView, viewOf } from "./test_support";

describe("rule layer", () => {
  it.each(["---", "***", "_ _ _"])("puts the rule class on the line of %s and leaves its characters", (rule) => {
    const view = viewOf(`text\n\n${rule}\n\nz`, 0, { layers: [ruleDecorations()] });
    expect(describeView(view)).toEqual(["6-6 cm-velora-hr"]);
    view.destroy();
  });
});
