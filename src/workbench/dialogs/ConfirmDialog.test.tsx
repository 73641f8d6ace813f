// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { ConfirmDialog } from "./ConfirmDialog";

afterEach(cleanup);

function renderDialog(open = true) {
  const calls: string[] = [];
  const actions = [
    { label: "保存して閉じる", variant: "primary" as const, onClick: () => calls.push("save") },
    { label: "保存せずに閉じる", variant: "danger" as const, onClick: () => calls.push("discard") },
    { label: "キャンセル", onClick: () => calls.push("cancel") },
  ];
  const result = render(
    <ConfirmDialog open={open} title="未保存の変更があります" message="どうしますか？" actions={actions} />,
  );
  return { calls, ...result };
}

describe("ConfirmDialog", () => {
  it("shows nothing while closed", () => {
    const { container } = renderDialog(false);
    expect(container.innerHTML).toBe("");
  });

  it("announces a modal dialog named by its title, with title and message", () => {
    renderDialog();
    const dialog = screen.getByRole("dialog", { name: "未保存の変更があります" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(dialog.className).toBe("dialog");
    expect(dialog.parentElement?.className).toBe("dialog-overlay");
    expect(dialog.querySelector(".dialog-title")?.textContent).toBe("未保存の変更があります");
    expect(dialog.querySelector(".dialog-message")?.textContent).toBe("どうしますか？");
  });

  it("draws one button per action in order, the variant as a class, ghost by default", () => {
    renderDialog();
    const buttons = Array.from(document.querySelectorAll(".dialog-actions button"));
    expect(buttons.map((b) => [b.textContent, b.className])).toEqual([
      ["保存して閉じる", "dialog-btn primary"],
      ["保存せずに閉じる", "dialog-btn danger"],
      ["キャンセル", "dialog-btn ghost"],
    ]);
  });

  it("runs only the clicked action", () => {
    const { calls } = renderDialog();
    fireEvent.click(screen.getByText("保存せずに閉じる"));
    expect(calls).toEqual(["discard"]);
  });

  it("ignores Escape and backdrop clicks and leaves the focus where it was", () => {
    const field = document.createElement("input");
    document.body.appendChild(field);
    field.focus();
    const { calls } = renderDialog();
    fireEvent.keyDown(window, { key: "Escape" });
    fireEvent.mouseDown(document.querySelector(".dialog-overlay")!);
    fireEvent.click(document.querySelector(".dialog-overlay")!);
    expect(calls).toEqual([]);
    expect(screen.queryByRole("dialog")).not.toBeNull();
    expect(document.activeElement).toBe(field);
    field.remove();
  });
});
