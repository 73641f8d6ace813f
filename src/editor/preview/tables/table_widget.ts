import { type EditorView, WidgetType } from "@codemirror/view";
import type { ParsedTable } from "./parse_table";

const rowHeight = 28;

// Drawn heights of tables by their cells, so a table drawn again (the caret
// left it, it scrolled back into view) is estimated at the height it had and
// the text below it does not move when it arrives. Old entries go first.
const measuredHeights = new Map<string, number>();
const MEASURED_HEIGHTS_KEPT = 200;

function rememberHeight(key: string, height: number): void {
  measuredHeights.delete(key);
  measuredHeights.set(key, height);
  if (measuredHeights.size > MEASURED_HEIGHTS_KEPT) measuredHeights.delete(measuredHeights.keys().next().value as string);
}

// The widget an element currently draws: updateDOM hands an element on to
// a later widget, whose start in the line may differ.
const widgetOf = new WeakMap<HTMLElement, TableWidget>();

function cellRow(tag: "th" | "td", texts: readonly string[], width: number): HTMLTableRowElement {
  const row = document.createElement("tr");
  for (let i = 0; i < width; i++) {
    const cell = document.createElement(tag);
    cell.textContent = texts[i] ?? "";
    row.appendChild(cell);
  }
  return row;
}

function drawTable(parsed: ParsedTable): HTMLTableElement {
  const table = document.createElement("table");
  table.className = "cm-velora-table-widget";
  const head = table.createTHead();
  head.appendChild(cellRow("th", parsed.headers, parsed.headers.length));
  const body = table.createTBody();
  for (const row of parsed.rows) {
    // Short rows are padded to the header's width; long rows are drawn whole.
    body.appendChild(cellRow("td", row, Math.max(row.length, parsed.headers.length)));
  }
  return table;
}

/**
 * A table drawn in place of its source lines. The widget knows nothing of
 * where it stands: typing above a table moves its decoration without making
 * a new widget, so the editor can tell at once that the drawing is the same.
 */
export class TableWidget extends WidgetType {
  // Made on the first comparison only: most widgets are never compared.
  private key: string | undefined;
  // Fixed when first asked, so the editor's measuring never sees it change.
  private estimate: number | undefined;

  constructor(
    readonly parsed: ParsedTable,
    /** Where the table starts on its first line: after a quote's ">" or a list item's indentation. */
    readonly startInLine: number,
  ) {
    super();
  }

  private cellsKey(): string {
    if (this.key === undefined) {
      const header = this.parsed.headers.join("\u0000");
      const rows = this.parsed.rows.map((row) => row.join("\u0000")).join("\n");
      // Cells never hold a line feed, so the parts cannot run into each other.
      // The count tells no body rows from one row of a single empty cell,
      // which join to the same text.
      this.key = `${this.parsed.rows.length}\n${header}\n${rows}`;
    }
    return this.key;
  }

  private sameCells(other: TableWidget): boolean {
    return other.parsed === this.parsed || other.cellsKey() === this.cellsKey();
  }

  eq(other: TableWidget): boolean {
    return other.startInLine === this.startInLine && this.sameCells(other);
  }

  // A table that moved within its first line (more indentation, say) but
  // kept its cells keeps its drawn element.
  updateDOM(dom: HTMLElement, _view: EditorView, from: TableWidget): boolean {
    if (!this.sameCells(from)) return false;
    widgetOf.set(dom, this);
    return true;
  }

  get estimatedHeight(): number {
    this.estimate ??= measuredHeights.get(this.cellsKey()) ?? rowHeight + (1 + this.parsed.rows.length) * rowHeight;
    return this.estimate;
  }

  toDOM(view: EditorView): HTMLElement {
    const wrap = document.createElement("div");
    wrap.className = "cm-velora-table-widget-wrap";
    wrap.title = "クリックで表を編集（ソース表示）";
    wrap.appendChild(drawTable(this.parsed));
    widgetOf.set(wrap, this);
    const key = this.cellsKey();
    view.requestMeasure({
      read: () => wrap.getBoundingClientRect().height,
      write: (height) => {
        if (height > 0) rememberHeight(key, height);
      },
    });
    wrap.addEventListener("mousedown", (event) => {
      // The press is the widget's: the caret goes to the table's start, whose
      // source then replaces the drawing. The element is asked where it
      // stands now, since text above may have moved it since it was drawn.
      event.preventDefault();
      const startInLine = (widgetOf.get(wrap) ?? this).startInLine;
      view.dispatch({ selection: { anchor: view.posAtDOM(wrap) + startInLine }, scrollIntoView: true });
      view.focus();
    });
    return wrap;
  }

  ignoreEvent(): boolean {
    return true;
  }
}
