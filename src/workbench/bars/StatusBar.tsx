// The bottom bar: where the active document lives, how many characters it
// has and how its file was encoded. It reads DocumentStore and the editor's
// counts itself and takes no props.
import { hasDocument, DocumentStore } from "../../documents/tabs/document_store";
import { CountStore } from "../../editor/counts/count_store";
import { useStoreFields } from "../../shared/observable_store";
import { characterCountText, pathPieces, statusTexts } from "./status_labels";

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
  const counts = useStoreFields(CountStore, (s) => ({ characters: s.characters, selected: s.selected }));
  const t = statusTexts(input);
  const showCounts = input.hasDocument && counts.characters !== null;
  return (
    <div className="statusbar" role="status">
      <span className="statusbar-item" title={t.pathTitle}>
        {pathPieces(t.pathText).map((piece, index) =>
          piece.separator ? (
            <span key={index} className="statusbar-path-sep">
              {piece.text}
            </span>
          ) : (
            piece.text
          ),
        )}
      </span>
      <span className="statusbar-spacer" />
      {showCounts && (
        <>
          <span className="statusbar-item statusbar-count" title="Markdown の記号と frontmatter を除いた文字数">
            {characterCountText(counts.characters ?? 0, counts.selected)}
          </span>
          <span className="statusbar-sep" aria-hidden="true">
            ·
          </span>
        </>
      )}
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
