// The choice between a knowledge document and a plain one. A click on the
// backdrop cancels; Escape is left alone and no focus moves.
import { useId, type MouseEvent } from "react";

export interface NewFileDialogProps {
  open: boolean;
  onCreateKnowledge: () => void;
  onCreateNormal: () => void;
  onCancel: () => void;
}

export function NewFileDialog({ open, onCreateKnowledge, onCreateNormal, onCancel }: NewFileDialogProps) {
  const titleId = useId();
  if (!open) return null;
  const onBackdropClick = (event: MouseEvent) => {
    if (event.target === event.currentTarget) onCancel();
  };
  return (
    <div className="dialog-overlay" onClick={onBackdropClick}>
      <div className="dialog new-file-dialog" role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <div className="dialog-title" id={titleId}>
          新規ファイル作成
        </div>
        <div className="new-file-cards">
          <button type="button" className="new-file-card" onClick={onCreateKnowledge}>
            <span className="new-file-card-title">ナレッジ MD</span>
            <span className="new-file-card-desc">frontmatter 付き。id・作成/更新日時を自動採番</span>
          </button>
          <button type="button" className="new-file-card" onClick={onCreateNormal}>
            <span className="new-file-card-title">通常 MD</span>
            <span className="new-file-card-desc">frontmatter なしの素の Markdown</span>
          </button>
        </div>
        <div className="dialog-actions">
          <button type="button" className="dialog-btn ghost" onClick={onCancel}>
            キャンセル
          </button>
        </div>
      </div>
    </div>
  );
}
