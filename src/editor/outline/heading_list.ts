// The outline's headings as a list read by position. A long text has tens of
// thousands of headings, and the panel only ever draws a window of them, so
// the list is not an array: the heading index answers one from its chunks
// without making the others (heading_index.ts).
import type { OutlineItem } from "./outline_store";

export interface HeadingList {
  readonly length: number;
  /** The heading at `index` in document order; undefined outside the list. */
  at(index: number): OutlineItem | undefined;
  /** The index of the last heading starting at or before `pos`; -1 when none does. */
  indexBefore(pos: number): number;
}

/** The index of the last of `count` ascending values at or below `value`; -1 when none is. */
export function lastAtOrBelow(count: number, valueAt: (index: number) => number, value: number): number {
  let low = 0;
  let high = count;
  while (low < high) {
    const mid = (low + high) >> 1;
    if (valueAt(mid) <= value) low = mid + 1;
    else high = mid;
  }
  return low - 1;
}

/** A list over headings already made, for short texts and tests. */
export function headingListOf(items: readonly OutlineItem[]): HeadingList {
  return {
    length: items.length,
    at: (index) => items[index],
    indexBefore: (pos) => lastAtOrBelow(items.length, (i) => items[i].from, pos),
  };
}

export const NO_HEADINGS: HeadingList = headingListOf([]);

/** Every heading of the list, made at once: for those who need them all (anchors, tests). */
export function headingsOf(list: HeadingList): OutlineItem[] {
  return Array.from({ length: list.length }, (_, index) => list.at(index)!);
}
