// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/react";
import { useState } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { FakeHost } from "../../documents/testing/fake_host";
import { InstalledFontStore } from "../../editor/installed_font_store";
import { SettingsStore } from "../../editor/settings_store";
import { setHostTransport } from "../../shared/host";
import { HelpDialog } from "./HelpDialog";
import { NewFileDialog } from "./NewFileDialog";
import { formatPt, SettingsDialog } from "./SettingsDialog";

afterEach(() => {
  cleanup();
  setHostTransport(null);
});

// A focused element outside the dialog, standing in for the editor, and an
// opener that flips the dialog like the shell does.
function Host({ kind }: { kind: "settings" | "help" }) {
  const [open, setOpen] = useState(false);
  const Dialog = kind === "settings" ? SettingsDialog : HelpDialog;
  return (
    <>
      <textarea aria-label="editor" />
      <button type="button" onClick={() => setOpen(true)}>
        open
      </button>
      <Dialog open={open} onClose={() => setOpen(false)} />
    </>
  );
}

function openDismissible(kind: "settings" | "help") {
  render(<Host kind={kind} />);
  const editor = screen.getByLabelText("editor");
  editor.focus();
  // A click that does not take the focus, as a toolbar button may not.
  fireEvent.click(screen.getByText("open"));
  return editor;
}

describe.each([
  { kind: "settings" as const, name: "設定", first: () => screen.getByRole("slider") },
  { kind: "help" as const, name: "ヘルプ / バージョン情報", first: () => screen.getByRole("link") },
])("$kind dialog focus and dismissal", ({ kind, name, first }) => {
  const dialog = () => screen.queryByRole("dialog", { name });

  it("focuses its first control on opening and gives the focus back on closing by Escape", () => {
    const editor = openDismissible(kind);
    expect(dialog()?.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement).toBe(first());
    const notPrevented = fireEvent.keyDown(document.body, { key: "Escape" });
    expect(notPrevented).toBe(false);
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(editor);
  });

  it("sees Escape before the focused element does", () => {
    openDismissible(kind);
    const seen = vi.fn();
    first().addEventListener("keydown", (e) => seen(e.defaultPrevented));
    fireEvent.keyDown(first(), { key: "Escape" });
    expect(seen).toHaveBeenCalledWith(true);
  });

  it("leaves an Escape that ends an input-method composition alone", () => {
    openDismissible(kind);
    fireEvent.keyDown(document.body, { key: "Escape", isComposing: true });
    expect(dialog()).not.toBeNull();
  });

  it("closes on a press on the backdrop itself, not on one inside the box", () => {
    const editor = openDismissible(kind);
    fireEvent.mouseDown(dialog()!);
    fireEvent.mouseDown(first());
    expect(dialog()).not.toBeNull();
    fireEvent.mouseDown(document.querySelector(".dialog-overlay")!);
    expect(dialog()).toBeNull();
    expect(document.activeElement).toBe(editor);
  });

  it("closes with its own button and stops listening afterwards", () => {
    openDismissible(kind);
    fireEvent.click(screen.getByRole("button", { name: "閉じる" }));
    expect(dialog()).toBeNull();
    expect(fireEvent.keyDown(document.body, { key: "Escape" })).toBe(true);
  });
});

describe("NewFileDialog", () => {
  function show() {
    const handlers = { onCreateKnowledge: vi.fn(), onCreateNormal: vi.fn(), onCancel: vi.fn() };
    render(
      <>
        <textarea aria-label="editor" />
        <NewFileDialog open {...handlers} />
      </>,
    );
    return handlers;
  }

  it("offers the two kinds as cards and a cancel button", () => {
    const h = show();
    expect(screen.getByRole("dialog", { name: "新規ファイル作成" }).className).toBe("dialog new-file-dialog");
    fireEvent.click(screen.getByRole("button", { name: /ナレッジ MD/ }));
    fireEvent.click(screen.getByRole("button", { name: /通常 MD/ }));
    fireEvent.click(screen.getByRole("button", { name: "キャンセル" }));
    expect([h.onCreateKnowledge, h.onCreateNormal, h.onCancel].map((f) => f.mock.calls.length)).toEqual([1, 1, 1]);
    expect(screen.getByText("frontmatter 付き。id・作成/更新日時を自動採番").className).toBe("new-file-card-desc");
    expect(screen.getByText("frontmatter なしの素の Markdown").className).toBe("new-file-card-desc");
  });

  it("cancels on a backdrop click only; Escape does nothing and no focus moves", () => {
    const h = show();
    const ed = screen.getByLabelText("editor");
    ed.focus();
    fireEvent.click(screen.getByRole("dialog"));
    expect(fireEvent.keyDown(document.body, { key: "Escape" })).toBe(true);
    expect(h.onCancel).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(ed);
    fireEvent.click(document.querySelector(".dialog-overlay")!);
    expect(h.onCancel).toHaveBeenCalledOnce();
  });

  it("shows nothing while closed", () => {
    const { container } = render(<NewFileDialog open={false} onCreateKnowledge={() => {}} onCreateNormal={() => {}} onCancel={() => {}} />);
    expect(container.innerHTML).toBe("");
  });
});

describe("SettingsDialog controls", () => {
  beforeEach(() => {
    SettingsStore.setState({ bodyFontPt: 11, fontId: "default", showMarkdownMarks: false, highlightActiveLine: true });
    InstalledFontStore.setState({ families: null });
    document.documentElement.removeAttribute("style");
  });

  it.each([
    [11, "11 pt"],
    [10.5, "10.5 pt"],
    [8, "8 pt"],
  ])("writes %d as %j", (pt, text) => expect(formatPt(pt)).toBe(text));

  it("shows the stored values", () => {
    SettingsStore.setState({ bodyFontPt: 12.5, fontId: "meiryo", showMarkdownMarks: true, highlightActiveLine: false });
    render(<SettingsDialog open onClose={() => {}} />);
    const slider = screen.getByRole("slider") as HTMLInputElement;
    expect([slider.min, slider.max, slider.step, slider.value]).toEqual(["8", "18", "0.5", "12.5"]);
    expect(document.querySelector(".settings-value")?.textContent).toBe("12.5 pt");
    expect((screen.getByRole("combobox") as HTMLSelectElement).value).toBe("meiryo");
    const options = Array.from(screen.getAllByRole("option")).map((o) => o.textContent);
    expect(options[0]).toBe("既定（凛・游ゴシック系）");
    expect(options).toHaveLength(8);
    const [marks, caret] = screen.getAllByRole("checkbox") as HTMLInputElement[];
    expect([marks.checked, caret.checked]).toEqual([true, false]);
  });

  it("stores and applies the size and the font at once", () => {
    render(<SettingsDialog open onClose={() => {}} />);
    fireEvent.change(screen.getByRole("slider"), { target: { value: "18" } });
    expect(SettingsStore.getState().bodyFontPt).toBe(18);
    expect(document.documentElement.style.getPropertyValue("--fs-body")).toBe("24px");
    expect(document.querySelector(".settings-value")?.textContent).toBe("18 pt");

    fireEvent.change(screen.getByRole("combobox"), { target: { value: "meiryo" } });
    expect(SettingsStore.getState().fontId).toBe("meiryo");
    expect(document.documentElement.style.getPropertyValue("--jp")).toContain('"Meiryo"');
    // The font change keeps the size just chosen.
    expect(document.documentElement.style.getPropertyValue("--fs-body")).toBe("24px");
  });

  it("offers the choices whose faces the host finds installed, and keeps the stored one marked", async () => {
    const host = new FakeHost().install();
    host.installedFonts = new Set(["Noto Serif CJK JP"]);
    SettingsStore.setState({ fontId: "hiragino" });
    render(<SettingsDialog open onClose={() => {}} />);
    await waitFor(() => expect(screen.getAllByRole("option")).toHaveLength(3));
    const options = (screen.getAllByRole("option") as HTMLOptionElement[]).map((o) => [o.value, o.textContent]);
    expect(options).toEqual([
      ["default", "既定（凛・游ゴシック系）"],
      ["hiragino", "ヒラギノ角ゴ（未インストール）"],
      ["mincho", "明朝体"],
    ]);
    expect(host.callsOf("list_installed_fonts")).toHaveLength(1);
  });

  it.each([
    ["見出しの # 記号を表示する（オフ時はカーソル行のみ表示）", "showMarkdownMarks", true],
    ["現在行をハイライト（反映は次に文書を開いたとき）", "highlightActiveLine", false],
  ] as const)("switches %s", (label, field, after) => {
    render(<SettingsDialog open onClose={() => {}} />);
    fireEvent.click(screen.getByLabelText(label));
    expect(SettingsStore.getState()[field]).toBe(after);
  });
});

describe("HelpDialog content", () => {
  it("shows the brand, version and an outside link without referrer", () => {
    render(<HelpDialog open onClose={() => {}} />);
    const logo = document.querySelector(".help-dialog-logo")!;
    expect([logo.textContent, logo.getAttribute("aria-hidden")]).toEqual(["V", "true"]);
    expect(document.querySelector(".help-dialog-name")?.textContent).toBe("Velora MD");
    expect(document.querySelector(".help-dialog-ver")?.textContent).toBe("v0.3.0");
    const link = screen.getByRole("link") as HTMLAnchorElement;
    expect([link.textContent, link.href, link.target, link.rel]).toEqual([
      link.href,
      link.href,
      "_blank",
      "noopener noreferrer",
    ]);
    const terms = Array.from(document.querySelectorAll(".help-dialog-meta dt")).map((t) => t.textContent);
    expect(terms).toEqual(["公式サイト", "製品名"]);
  });
});
