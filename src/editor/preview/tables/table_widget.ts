import { type EditorView, WidgetType } from "@codemirror/view";
import type { ParsedTable } from "./parse_table";

const rowHeight = 28;

// The widget a drawn element currently stands for. A table that only moved
// keeps its element (see updateDOM), so a press must ask here for the
// position rather than use the widget that first drew the element.
const shownBy = new WeakMap<HTMLElement, TableWidget>();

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

/** A table drawn in place of its source lines. */
export class TableWidget extends WidgetType {
  // Made on the first comparison: a widget recreated because its table moved
  // is mostly never compared, as only drawn widgets are.
  private key: string | undefined;

  constructor(
    readonly parsed: ParsedTable,
    readonly tableFrom: number,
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
    return other.tableFrom === this.tableFrom && this.sameCells(other);
  }

  // Typing above a table moves it without changing its cells: the drawn
  // element stays and only learns its new position.
  updateDOM(dom: HTMLElement, _view: EditorView, from: TableWidget): boolean {
    if (!this.sameCells(from)) return false;
    shownBy.set(dom, this);
    return true;
  }

  get estimatedHeight(): number {
    return rowHeight + (1 + this.parsed.rows.length) * rowHeight;
  }

  toDOM(view: EditorView): HTMLElement {
    const wrap = document.createElement("div");
    wrap.className = "cm-velora-table-widget-wrap";
    wrap.title = "クリックで表を編集（ソース表示）";
    wrap.appendChild(drawTable(this.parsed));
    shownBy.set(wrap, this);
    wrap.addEventListener("mousedown", (event) => {
      // The press is the widget's: the caret goes into the table, whose
      // source then replaces the drawing.
      event.preventDefault();
      const widget = shownBy.get(wrap) ?? this;
      view.dispatch({ selection: { anchor: widget.tableFrom }, scrollIntoView: true });
      view.focus();
    });
    return wrap;
  }

  ignoreEvent(): boolean {
    return true;
  }
}
