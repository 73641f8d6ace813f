// The open documents as a row of tabs, in the order they were opened. With
// no tab open the bar is absent and the editor moves up.
import { TabStore } from "../../documents/tabs/tab_store";
import { useStoreFields } from "../../shared/observable_store";
import { TabBarTab } from "./TabBarTab";

export interface TabBarProps {
  onSelect: (tabId: string) => void;
  onClose: (tabId: string) => void;
}

export function TabBar({ onSelect, onClose }: TabBarProps) {
  const { openTabs, activeTabId } = useStoreFields(TabStore, (s) => ({
    openTabs: s.openTabs,
    activeTabId: s.activeTabId,
  }));
  if (openTabs.length === 0) return null;
  return (
    <div className="tabbar" role="tablist" aria-label="開いているファイル">
      {openTabs.map((tab) => (
        <TabBarTab key={tab.id} tab={tab} active={tab.id === activeTabId} onSelect={onSelect} onClose={onClose} />
      ))}
    </div>
  );
}
