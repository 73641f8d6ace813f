// The bottom bar: where the active document lives and how its file was
// encoded. It reads DocumentStore itself and takes no props.
import { hasDocument, DocumentStore } from "../../documents/tabs/document_store";
import { useStoreFields } from "../../shared/observable_store";
import { statusTexts } from "./status_labels";

export function StatusBar() {
  const input = useStoreFields(DocumentStore, (s) => ({
    path: s.path,
    isNew: s.isNew,
    hasDocument: hasDocument(s),
    encoding: s.encoding,
    eol: s.eol,
    replacements: s.replacements,
    missingOnDisk: s.missingOnDisk,
  }));
  const t = statusTexts(input);
  return (
    <div className="statusbar" role="status">
      <span className="statusbar-item" title={t.pathTitle}>
        {t.pathText}
      </span>
      <span className="statusbar-spacer" />
      <span className={t.encodingWarns ? "statusbar-item warn" : "statusbar-item"} title={t.formatTitle}>
        {t.encodingText}
      </span>
      <span className="statusbar-sep" aria-hidden="true">
        ·
      </span>
      <span className="statusbar-item" title={t.formatTitle}>
        {t.eolText}
      </span>
    </div>
  );
}
