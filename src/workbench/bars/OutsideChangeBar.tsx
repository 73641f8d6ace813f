// The bar above the editor while the active file was changed by another
// program under unsaved work. The user either takes the disk's version or
// keeps editing; nothing happens until one is chosen.
import { DocumentStore } from "../../documents/tabs/document_store";
import { useStoreValue } from "../../shared/observable_store";

export const OUTSIDE_CHANGE_MESSAGE = "このファイルは他のプログラムで変更されました。";

export interface OutsideChangeBarProps {
  onReload: () => void;
  onKeep: () => void;
}

export function OutsideChangeBar({ onReload, onKeep }: OutsideChangeBarProps) {
  const changed = useStoreValue(DocumentStore, (s) => s.outsideChange !== null);
  if (!changed) return null;
  return (
    <div className="outside-change-bar" role="alert">
      <span className="outside-change-text">{OUTSIDE_CHANGE_MESSAGE}</span>
      <button type="button" className="bar-btn primary" onClick={onReload}>
        再読み込み
      </button>
      <button type="button" className="bar-btn" onClick={onKeep}>
        このまま編集
      </button>
    </div>
  );
}
