// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { headingListOf } from "../../editor/outline/heading_list";
import { OutlineStore, type OutlineItem } from "../../editor/outline/outline_store";
import { OUTLINE_ROW_PX } from "./OutlineList";
import { OutlineSidebar } from "./OutlineSidebar";
import { UNMEASURED_VIEWPORT_PX } from "./row_window";

afterEach(() => {
  cleanup();
  OutlineStore.setState({ items: headingListOf([]), activeFrom: null });
});

const items: OutlineItem[] = [
  { level: 1, text: "はじめに", from: 0, line: 1 },
  { level: 3, text: "手順", from: 20, line: 4 },
  { level: 6, text: "手順", from: 60, line: 9 },
];

function show(list: OutlineItem[] = items, activeFrom: number | null = null) {
  OutlineStore.setState({ items: headingListOf(list), activeFrom });
  const onJump = vi.fn();
  const { container } = render(<OutlineSidebar onJump={onJump} />);
  const scroller = container.querySelector<HTMLElement>(".sidebar-scroll")!;
  return { onJump, scroller, buttons: () => screen.getAllByRole("button") };
}

// A long document's outline: 15,000 headings, 40 characters apart.
const long: OutlineItem[] = Array.from({ length: 15_000 }, (_, i) => ({ level: 2, text: `節 ${i}`, from: i * 40, line: i * 3 + 1 }));
const drawnTexts = () => [...document.querySelectorAll(".outline-text")].map((e) => e.textContent);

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
    const { buttons } = show(items, 20);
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

describe("OutlineSidebar with a long document", () => {
  it("draws only a window of entries, in space as tall as the whole list", () => {
    const { scroller } = show(long);
    const texts = drawnTexts();
    expect(texts.length).toBeLessThan(100);
    expect(texts[0]).toBe("節 0");
    const list = scroller.querySelector<HTMLElement>(".outline-list")!;
    const drawnPx = texts.length * OUTLINE_ROW_PX;
    expect(parseFloat(list.style.paddingTop) + drawnPx + parseFloat(list.style.paddingBottom)).toBe(long.length * OUTLINE_ROW_PX);
    const rows = [...list.children] as HTMLElement[];
    expect(rows[0].style.height).toBe(`${OUTLINE_ROW_PX}px`);
    expect([rows[0].getAttribute("aria-posinset"), rows[0].getAttribute("aria-setsize")]).toEqual(["1", "15000"]);
  });

  it("draws the rows a scroll brings into view, down to the last heading, and jumps from them", () => {
    const { scroller, onJump } = show(long);
    scroller.scrollTop = 10_000 * OUTLINE_ROW_PX;
    fireEvent.scroll(scroller);
    expect(drawnTexts()).toContain("節 10000");
    expect(drawnTexts()).not.toContain("節 0");

    scroller.scrollTop = long.length * OUTLINE_ROW_PX;
    fireEvent.scroll(scroller);
    expect(drawnTexts().at(-1)).toBe("節 14999");
    fireEvent.click(screen.getByText("節 14999"));
    expect(onJump).toHaveBeenCalledWith(long[14_999]);
  });

  it("scrolls the entry of a new caret heading to the middle when it is out of view", () => {
    const { scroller } = show(long, 0);
    expect(scroller.scrollTop).toBe(0);
    act(() => OutlineStore.setState({ activeFrom: long[9_000].from }));
    expect(scroller.scrollTop).toBe(Math.round(9_000 * OUTLINE_ROW_PX - (UNMEASURED_VIEWPORT_PX - OUTLINE_ROW_PX) / 2));
    expect(document.querySelector(".outline-item.active")?.textContent).toContain("節 9000");

    // The next heading is in view already: the panel stays.
    const before = scroller.scrollTop;
    act(() => OutlineStore.setState({ activeFrom: long[9_001].from }));
    expect(scroller.scrollTop).toBe(before);
  });

  it("opens at the caret's heading", () => {
    const { scroller } = show(long, long[12_000].from);
    expect(scroller.scrollTop).toBeGreaterThan(11_000 * OUTLINE_ROW_PX);
    expect(document.querySelector(".outline-item.active")?.textContent).toContain("節 12000");
  });

  it("opens another document at its caret's heading, though the two headings start at one offset", () => {
    const { scroller } = show(long, long[0].from);
    scroller.scrollTop = 14_000 * OUTLINE_ROW_PX;
    fireEvent.scroll(scroller);
    const other = long.map((item) => ({ ...item, text: `別 ${item.line}` }));
    act(() => {
      OutlineStore.getState().showDocument();
      OutlineStore.setState({ items: headingListOf(other), activeFrom: other[0].from });
    });
    const shown = document.querySelector<HTMLElement>(".sidebar-scroll")!;
    expect(shown.scrollTop).toBe(0);
    expect(document.querySelector(".outline-item.active")?.textContent).toContain("別 1");
  });

  it("leaves a panel scrolled by hand alone when a rebuild keeps the caret's heading", () => {
    const { scroller } = show(long, long[5].from);
    scroller.scrollTop = 14_000 * OUTLINE_ROW_PX;
    fireEvent.scroll(scroller);
    const edited = long.map((item) => (item.from > long[5].from ? { ...item, text: `${item.text}!` } : item));
    act(() => OutlineStore.setState({ items: headingListOf(edited) }));
    expect(scroller.scrollTop).toBe(14_000 * OUTLINE_ROW_PX);
    expect(drawnTexts()).toContain("節 14000!");
  });
});
