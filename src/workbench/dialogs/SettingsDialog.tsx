// The appearance settings. Every control writes its setting the moment it
// changes (the store persists it), and size and font restyle the text at
// once, so there is nothing to confirm or cancel: "閉じる" only closes. The
// font list offers the choices whose faces are installed (asked of the host
// each time the dialog opens).
import { useEffect, type ChangeEvent } from "react";
import { fontChoices } from "../../editor/font_choices";
import { applyFontSettings } from "../../editor/font_settings";
import { InstalledFontStore } from "../../editor/installed_font_store";
import { offeredFontChoices } from "../../editor/offered_font_choices";
import { SettingsStore } from "../../editor/settings_store";
import { useStoreFields, useStoreValue } from "../../shared/observable_store";
import { DismissibleDialog } from "./DismissibleDialog";

export interface SettingsDialogProps {
  open: boolean;
  onClose: () => void;
}

// The shortest decimal form: 11 pt, 10.5 pt.
export function formatPt(pt: number): string {
  return `${String(pt)} pt`;
}

function changeSize(event: ChangeEvent<HTMLInputElement>): void {
  const store = SettingsStore.getState();
  store.setBodyFontPt(Number(event.target.value));
  const { bodyFontPt, fontId } = SettingsStore.getState();
  applyFontSettings({ bodyFontPt, fontId });
}

function changeFont(event: ChangeEvent<HTMLSelectElement>): void {
  SettingsStore.getState().setFontId(event.target.value);
  const { bodyFontPt, fontId } = SettingsStore.getState();
  applyFontSettings({ bodyFontPt, fontId });
}

export function SettingsDialog({ open, onClose }: SettingsDialogProps) {
  const s = useStoreFields(SettingsStore, (st) => ({
    bodyFontPt: st.bodyFontPt,
    fontId: st.fontId,
    showMarkdownMarks: st.showMarkdownMarks,
    highlightActiveLine: st.highlightActiveLine,
    loadRemoteImages: st.loadRemoteImages,
  }));
  const installedFamilies = useStoreValue(InstalledFontStore, (st) => st.families);
  useEffect(() => {
    if (open) void InstalledFontStore.getState().refresh();
  }, [open]);
  return (
    <DismissibleDialog open={open} onClose={onClose} title="設定" className="settings-dialog">
      <div className="settings-body">
        <label className="settings-row">
          <span className="settings-label">本文サイズ（pt）</span>
          <span className="settings-control">
            <input type="range" min={8} max={18} step={0.5} value={s.bodyFontPt} onChange={changeSize} />
            <span className="settings-value">{formatPt(s.bodyFontPt)}</span>
          </span>
        </label>
        <label className="settings-row">
          <span className="settings-label">フォント</span>
          <select className="settings-select" value={s.fontId} onChange={changeFont}>
            {offeredFontChoices(fontChoices, installedFamilies, s.fontId).map((choice) => (
              <option key={choice.id} value={choice.id}>
                {choice.label}
              </option>
            ))}
          </select>
        </label>
        <label className="settings-row settings-row-check">
          <input
            type="checkbox"
            checked={s.showMarkdownMarks}
            onChange={(e) => SettingsStore.getState().setShowMarkdownMarks(e.target.checked)}
          />
          <span>見出しの # 記号を表示する（オフ時はカーソル行のみ表示）</span>
        </label>
        <label className="settings-row settings-row-check">
          <input
            type="checkbox"
            checked={s.highlightActiveLine}
            onChange={(e) => SettingsStore.getState().setHighlightActiveLine(e.target.checked)}
          />
          <span>現在行をハイライト（反映は次に文書を開いたとき）</span>
        </label>
        <label className="settings-row settings-row-check">
          <input
            type="checkbox"
            checked={s.loadRemoteImages}
            onChange={(e) => SettingsStore.getState().setLoadRemoteImages(e.target.checked)}
          />
          <span>外部画像を読み込む</span>
        </label>
      </div>
      <div className="dialog-actions">
        <button type="button" className="dialog-btn primary" onClick={onClose}>
          閉じる
        </button>
      </div>
    </DismissibleDialog>
  );
}
