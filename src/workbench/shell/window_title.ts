// The page title, which the host's title bar follows: the document's name
// with the unsaved mark, or the bare product name while no document is open.
import { DocumentStore, hasDocument, hasUnsavedChanges, type DocumentFields } from "../../documents/tabs/document_store";
import { UNSAVED_MARK } from "../bars/tab_labels";
import { PRODUCT_NAME } from "../product";

type TitleFields = Pick<DocumentFields, "path" | "isNew" | "dirty" | "fmDirty" | "displayName">;

export function windowTitle(doc: TitleFields): string {
  if (!hasDocument(doc)) return PRODUCT_NAME;
  return `${hasUnsavedChanges(doc) ? UNSAVED_MARK : ""}${doc.displayName} — ${PRODUCT_NAME}`;
}

// Keeps document.title current; returns the unbinding function.
export function bindWindowTitle(): () => void {
  const publish = (title: string) => {
    document.title = title;
  };
  publish(windowTitle(DocumentStore.getState()));
  return DocumentStore.subscribe((s) => windowTitle(s), publish);
}
