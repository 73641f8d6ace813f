// The outline's entries, windowed: a long document has tens of thousands of
// headings, and only the rows in and near the visible part of the panel are
// drawn, inside empty space of the whole list's height. Scrolling the panel
// draws the rows it brings into view. When the caret's heading changes, its
// entry is scrolled into the middle of the panel if it is out of sight; a
// panel the user scrolled stays where it is until then.
import { type RefObject, useLayoutEffect, useRef, useState } from "react";
import type { HeadingList } from "../../editor/outline/heading_list";
import type { OutlineItem } from "../../editor/outline/outline_store";
import { OutlineEntry } from "./OutlineEntry";
import { rowWindow, scrollTopShowing } from "./row_window";

// Every row's height. Rows are set to it here, and an entry's text stays on
// one line (cut with an ellipsis; its title holds the whole text), so the
// window can be computed without measuring rows.
export const OUTLINE_ROW_PX = 28;

export interface OutlineListProps {
  items: HeadingList;
  activeFrom: number | null;
  onJump: (item: OutlineItem) => void;
}

interface Viewport {
  scrollTop: number;
  height: number;
}

function viewportOf(scroller: HTMLElement): Viewport {
  return { scrollTop: scroller.scrollTop, height: scroller.clientHeight };
}

/** The index of the entry whose heading starts at `from`; -1 when none does. */
function activeIndex(items: HeadingList, from: number | null): number {
  if (from === null) return -1;
  const index = items.indexBefore(from);
  return index >= 0 && items.at(index)!.from === from ? index : -1;
}

/** Follows the scroller's offset and height, as the state the window is computed from. */
function useViewport(scroller: RefObject<HTMLDivElement | null>) {
  const [viewport, setViewport] = useState<Viewport>({ scrollTop: 0, height: 0 });
  useLayoutEffect(() => {
    const element = scroller.current!;
    setViewport(viewportOf(element));
    // The panel's height follows the window's; there is no layout in tests.
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(() => setViewport(viewportOf(element)));
    observer.observe(element);
    return () => observer.disconnect();
  }, [scroller]);
  return [viewport, () => setViewport(viewportOf(scroller.current!))] as const;
}

export function OutlineList({ items, activeFrom, onJump }: OutlineListProps) {
  const scroller = useRef<HTMLDivElement>(null);
  const [viewport, remeasure] = useViewport(scroller);
  const active = activeIndex(items, activeFrom);

  // Only a change of the caret's heading scrolls the panel (a rebuild that
  // keeps it does not), so a panel scrolled by hand is left alone.
  const followed = useRef<number | null | undefined>(undefined);
  useLayoutEffect(() => {
    if (followed.current === activeFrom) return;
    followed.current = activeFrom;
    const element = scroller.current!;
    const target = active < 0 ? null : scrollTopShowing(active, OUTLINE_ROW_PX, element.scrollTop, element.clientHeight);
    if (target === null) return;
    element.scrollTop = target;
    remeasure();
  });

  const { first, end } = rowWindow(items.length, OUTLINE_ROW_PX, viewport.scrollTop, viewport.height);
  const rows: OutlineItem[] = [];
  for (let index = first; index < end; index++) rows.push(items.at(index)!);
  return (
    <div className="sidebar-scroll" ref={scroller} onScroll={remeasure}>
      <ul
        className="outline-list"
        style={{ paddingTop: first * OUTLINE_ROW_PX, paddingBottom: (items.length - end) * OUTLINE_ROW_PX }}
      >
        {rows.map((item, offset) => (
          // Keyed by place in the list: an edit above shifts every later
          // heading's position, and the entries should then be updated,
          // not made again.
          <li key={first + offset} style={{ height: OUTLINE_ROW_PX }} aria-posinset={first + offset + 1} aria-setsize={items.length}>
            <OutlineEntry item={item} active={first + offset === active} onJump={onJump} />
          </li>
        ))}
      </ul>
    </div>
  );
}
