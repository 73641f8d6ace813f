import { StateField } from "@codemirror/state";
import { type DecorationSet, EditorView } from "@codemirror/view";
import { indexTables, type TableIndex, updateTableIndex } from "./table_index";

// Block replacements have to come from the state, not from a view layer:
// the view must know every line's height before it draws anything.
const tableIndex = StateField.define<TableIndex>({
  create: indexTables,
  update: updateTableIndex,
});

/**
 * The table decorations of the whole document: drawn tables away from the
 * selection, styled source where it touches. Always equal to what
 * `buildTableDecorations` makes of the same state, but kept up to date
 * table by table instead of by walking the whole document.
 */
export const tableDecorations: StateField<DecorationSet> = StateField.define<DecorationSet>({
  create: (state) => state.field(tableIndex).decorations,
  update: (_value, tr) => tr.state.field(tableIndex).decorations,
  provide: (field) => [tableIndex, EditorView.decorations.from(field)],
});
