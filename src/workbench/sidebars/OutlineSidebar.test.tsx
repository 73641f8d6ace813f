// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { OutlineStore, type OutlineItem } from "../../editor/outline/outline_store";
import { OutlineSidebar } from "./OutlineSidebar";

afterEach(() => {
  cleanup();
  OutlineStore.setState({ items: [], activeFrom: null });
});

const items: OutlineItem[] = [
  { level: 1, text: "はじめに", from: 0, line: 1 },
  { level: 3, text: "手順", from: 20, line: 4 },
  { level: 6, text: "手順", from: 60, line: 9 },
];

function show(activeFrom: number | null = null) {
  OutlineStore.setState({ items, activeFrom });
  const onJump = vi.fn();
  render(<OutlineSidebar onJump={onJump} />);
  return { onJump, buttons: () => screen.getAllByRole("button") };
}

describe("OutlineSidebar", () => {
  it("says so when there are no headings", () => {
    render(<OutlineSidebar onJump={() => {}} />);
    expect(screen.getByText("アウトライン").className).toBe("sidebar-title");
    expect(screen.getByText("見出しがありません。")).toBeTruthy();
    expect(screen.queryByRole("list")).toBeNull();
  });

  it.each([
    { index: 0, indent: "8px", badge: "H1", title: "L1: はじめに", level: "level-1" },
    { index: 1, indent: "32px", badge: "H3", title: "L4: 手順", level: "level-3" },
    { index: 2, indent: "68px", badge: "H6", title: "L9: 手順", level: "level-6" },
  ])("draws item $index indented $indent, badged $badge", ({ index, indent, badge, title, level }) => {
    const { buttons } = show();
    const b = buttons()[index];
    expect(b.style.paddingLeft).toBe(indent);
    expect(b.title).toBe(title);
    expect(b.classList.contains(level)).toBe(true);
    const badgeEl = b.querySelector(".outline-level")!;
    expect([badgeEl.textContent, badgeEl.getAttribute("aria-hidden")]).toEqual([badge, "true"]);
    expect(b.querySelector(".outline-text")?.textContent).toBe(items[index].text);
  });

  it("marks the item whose position is active and follows the store", () => {
    const { buttons } = show(20);
    expect(buttons().map((b) => b.classList.contains("active"))).toEqual([false, true, false]);
    act(() => OutlineStore.setState({ activeFrom: 60 }));
    expect(buttons().map((b) => b.classList.contains("active"))).toEqual([false, false, true]);
  });

  it("keeps headings of equal text apart and jumps to the clicked one", () => {
    const { buttons, onJump } = show();
    fireEvent.click(buttons()[2]);
    expect(onJump).toHaveBeenCalledWith(items[2]);
  });
});
