// Help and version information. The web address opens outside the page, in
// the system browser, and sends no referrer.
import { PRODUCT_NAME, PRODUCT_SITE, PRODUCT_VERSION } from "../product";
import { DismissibleDialog } from "./DismissibleDialog";

export interface HelpDialogProps {
  open: boolean;
  onClose: () => void;
}

export function HelpDialog({ open, onClose }: HelpDialogProps) {
  return (
    <DismissibleDialog open={open} onClose={onClose} title="ヘルプ / バージョン情報" className="help-dialog">
      <div className="help-dialog-body">
        <div className="help-dialog-brand">
          <span className="help-dialog-logo" aria-hidden="true">
            {PRODUCT_NAME.charAt(0)}
          </span>
          <span className="help-dialog-name">{PRODUCT_NAME}</span>
          <span className="help-dialog-ver">{PRODUCT_VERSION}</span>
        </div>
        <p className="help-dialog-desc">見出しも表もその場で整えて見せる Markdown エディタです。</p>
        <dl className="help-dialog-meta">
          <dt>公式サイト</dt>
          <dd>
            <a className="help-dialog-link" href={PRODUCT_SITE} target="_blank" rel="noopener noreferrer">
              {PRODUCT_SITE}
            </a>
          </dd>
          <dt>製品名</dt>
          <dd>{PRODUCT_NAME}</dd>
        </dl>
        <p className="help-dialog-copyright">© Velora MD. All rights reserved.</p>
      </div>
      <div className="dialog-actions">
        <button type="button" className="dialog-btn primary" onClick={onClose}>
          閉じる
        </button>
      </div>
    </DismissibleDialog>
  );
}
