// What the editor needs to know of the shown document's file for addresses
// written in it: its path (pictures and links relative to its folder), and
// how a link to another Markdown file opens it in a tab.
import { openFileInTab } from "../../documents/actions/open_actions";
import { DocumentStore } from "../../documents/tabs/document_store";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { goToAnchor, setLinkOpener } from "../../editor/preview/link_following";
import { ShownDocumentStore } from "../../editor/shown_document";
import { FAILURE_PREFIX, logFailure } from "./failure_log";

export function bindDocumentLinks(view: EditorViewRef): () => void {
  const unbindPath = DocumentStore.subscribe(
    (s) => s.path,
    (path) => ShownDocumentStore.getState().setPath(path),
    { fireImmediately: true },
  );
  const unbindOpener = setLinkOpener({
    openDocument: (path, anchor) =>
      openFileInTab(path, view)
        .then(() => {
          if (anchor && view.current) goToAnchor(view.current, anchor);
        })
        .catch((error) => logFailure(FAILURE_PREFIX.openFile, error)),
  });
  return () => {
    unbindPath();
    unbindOpener();
  };
}
