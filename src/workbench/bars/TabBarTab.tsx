// One tab: a label button that activates it and a close button. Closing an
// inactive tab must not activate it first, so the close click stops here.
import { X } from "lucide-react";
import type { MouseEvent } from "react";
import { tabName, tabTooltip, type TabLabelInput } from "./tab_labels";

export interface TabBarTabProps {
  tab: TabLabelInput & { id: string };
  active: boolean;
  onSelect: (tabId: string) => void;
  onClose: (tabId: string) => void;
}

export function TabBarTab({ tab, active, onSelect, onClose }: TabBarTabProps) {
  const close = (event: MouseEvent) => {
    event.stopPropagation();
    onClose(tab.id);
  };
  return (
    <div className={active ? "tab active" : "tab"} role="tab" aria-selected={active} title={tabTooltip(tab)}>
      <button type="button" className="tab-label" onClick={() => onSelect(tab.id)}>
        <span className="tab-name">{tabName(tab)}</span>
      </button>
      <button type="button" className="tab-close" title="閉じる" aria-label={`${tab.displayName} を閉じる`} onClick={close}>
        <X size={14} aria-hidden="true" />
      </button>
    </div>
  );
}
