// Which rows of a long list of equal-height rows to draw: those in the
// visible part of the scroller and a few either side, so that a short scroll
// shows rows already drawn. The rest of the list is empty space of its
// height, so the scroll bar and scrolling still reach every row.

/** Rows `first` up to, not including, `end`. */
export interface RowWindow {
  readonly first: number;
  readonly end: number;
}

// Rows drawn beyond each edge of the visible part.
export const OVERSCAN_ROWS = 8;

// The height taken for a scroller not laid out yet (or without layout, as
// in tests): about a panel's worth of rows is drawn.
export const UNMEASURED_VIEWPORT_PX = 800;

function viewportOf(viewportPx: number): number {
  return viewportPx > 0 ? viewportPx : UNMEASURED_VIEWPORT_PX;
}

export function rowWindow(count: number, rowPx: number, scrollTop: number, viewportPx: number): RowWindow {
  const height = viewportOf(viewportPx);
  // A list that has just become shorter may still be scrolled past its end
  // until the scroller catches up.
  const top = Math.max(0, Math.min(scrollTop, count * rowPx - height));
  return {
    first: Math.max(0, Math.floor(top / rowPx) - OVERSCAN_ROWS),
    end: Math.min(count, Math.ceil((top + height) / rowPx) + OVERSCAN_ROWS),
  };
}

/** The scroll offset that shows row `index` in the middle; null when the whole row is in view already. */
export function scrollTopShowing(index: number, rowPx: number, scrollTop: number, viewportPx: number): number | null {
  const height = viewportOf(viewportPx);
  const top = index * rowPx;
  if (top >= scrollTop && top + rowPx <= scrollTop + height) return null;
  return Math.max(0, Math.round(top - (height - rowPx) / 2));
}
