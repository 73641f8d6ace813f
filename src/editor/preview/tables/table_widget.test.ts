// @vitest-environment jsdom
import { EditorView } from "@codemirror/view";
import { describe, expect, it } from "vitest";
import { TableWidget } from "./table_widget";

const parsed = { headers: ["a", "b"], rows: [["1"], ["x", "y", "z"]] };

describe("TableWidget", () => {
  it("draws a header row and body rows, short rows padded, long rows whole", () => {
    const view = new EditorView({ doc: "", parent: document.body });
    const dom = new TableWidget(parsed, 0).toDOM(view);
    expect(dom.className).toBe("cm-velora-table-widget-wrap");
    expect(dom.title).toBe("クリックで表を編集（ソース表示）");
    const texts = (selector: string) => [...dom.querySelectorAll(selector)].map((cell) => cell.textContent);
    expect(dom.querySelector("table")?.className).toBe("cm-velora-table-widget");
    expect(texts("thead th")).toEqual(["a", "b"]);
    expect(texts("tbody tr:nth-child(1) td")).toEqual(["1", ""]);
    expect(texts("tbody tr:nth-child(2) td")).toEqual(["x", "y", "z"]);
    view.destroy();
  });

  it("estimates 28 pixels for the frame and for every row", () => {
    expect(new TableWidget(parsed, 0).estimatedHeight).toBe(28 + 3 * 28);
    expect(new TableWidget({ headers: ["a"], rows: [] }, 0).estimatedHeight).toBe(56);
  });

  it("estimates a table drawn before at its drawn height, fixed once asked", async () => {
    const cells = { headers: ["drawn"], rows: [["once"]] };
    const view = new EditorView({ doc: "", parent: document.body });
    const later = new TableWidget(cells, 0);
    expect(later.estimatedHeight).toBe(84);
    // jsdom lays nothing out: the drawn table is given its height.
    const dom = new TableWidget(cells, 0).toDOM(view);
    dom.getBoundingClientRect = () => ({ height: 412 }) as DOMRect;
    document.body.appendChild(dom);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    expect(new TableWidget({ headers: ["drawn"], rows: [["once"]] }, 3).estimatedHeight).toBe(412);
    expect(later.estimatedHeight).toBe(84);
    view.destroy();
  });

  it.each([
    ["the same start and cells", new TableWidget({ headers: ["a", "b"], rows: [["1"], ["x", "y", "z"]] }, 4), true],
    ["another start", new TableWidget(parsed, 5), false],
    ["another cell", new TableWidget({ headers: ["a", "b"], rows: [["1"], ["x", "y", "w"]] }, 4), false],
    ["cells split otherwise", new TableWidget({ headers: ["a", "b"], rows: [["1", "x"], ["y", "z"]] }, 4), false],
  ])("equals a widget with %s: %s", (_name, other, equal) => {
    expect(new TableWidget(parsed, 4).eq(other)).toBe(equal);
  });

  it("tells no body rows from one row of a single empty cell", () => {
    const empty = new TableWidget({ headers: ["a"], rows: [] }, 0);
    expect(empty.eq(new TableWidget({ headers: ["a"], rows: [[""]] }, 0))).toBe(false);
  });
});
