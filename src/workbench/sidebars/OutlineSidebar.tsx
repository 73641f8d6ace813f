// The right panel: the active document's headings. The item holding the
// caret is marked; a click hands the item to the shell, which moves the
// editor there.
import type { OutlineItem } from "../../editor/outline/outline_store";
import { OutlineStore } from "../../editor/outline/outline_store";
import { useStoreFields } from "../../shared/observable_store";
import { OutlineEntry } from "./OutlineEntry";

export interface OutlineSidebarProps {
  onJump: (item: OutlineItem) => void;
}

export function OutlineSidebar({ onJump }: OutlineSidebarProps) {
  const { items, activeFrom } = useStoreFields(OutlineStore, (s) => ({ items: s.items, activeFrom: s.activeFrom }));
  return (
    <aside className="sidebar-outline">
      <div className="sidebar-header">
        <span className="sidebar-title">アウトライン</span>
      </div>
      <div className="sidebar-scroll">
        {items.length === 0 ? (
          <div className="sidebar-empty">
            <p>見出しがありません。</p>
          </div>
        ) : (
          <ul className="outline-list">
            {items.map((item, index) => (
              // Keyed by place in the list: an edit above shifts every later
              // heading's position, and the entries should then be updated,
              // not made again.
              <li key={index}>
                <OutlineEntry item={item} active={item.from === activeFrom} onJump={onJump} />
              </li>
            ))}
          </ul>
        )}
      </div>
    </aside>
  );
}
