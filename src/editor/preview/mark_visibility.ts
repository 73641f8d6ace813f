import { Facet } from "@codemirror/state";

// Whether markup may stay drawn on lines the selection does not touch. The
// editor supplies it from a reconfigurable slot; when several sources exist
// the last one wins, and a state without any source shows every mark.
export const markVisibility = Facet.define<boolean, boolean>({
  combine: (values) => (values.length === 0 ? true : values[values.length - 1]),
});
