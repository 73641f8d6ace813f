// The right panel: the active document's headings. The item holding the
// caret is marked; a click hands the item to the shell, which moves the
// editor there.
import type { OutlineItem } from "../../editor/outline/outline_store";
import { OutlineStore } from "../../editor/outline/outline_store";
import { useStoreFields } from "../../shared/observable_store";
import { OutlineList } from "./OutlineList";

export interface OutlineSidebarProps {
  onJump: (item: OutlineItem) => void;
}

export function OutlineSidebar({ onJump }: OutlineSidebarProps) {
  const { items, activeFrom, reading, shownDocument } = useStoreFields(OutlineStore, (s) => ({
    items: s.items,
    activeFrom: s.activeFrom,
    reading: s.reading,
    shownDocument: s.shownDocument,
  }));
  return (
    <aside className="sidebar-outline">
      <div className="sidebar-header">
        <span className="sidebar-title">アウトライン</span>
      </div>
      {items.length === 0 ? (
        <div className="sidebar-scroll">
          {/* Nothing is said while the headings are read: it takes a frame or two. */}
          {!reading && (
            <div className="sidebar-empty">
              <p>見出しがありません。</p>
            </div>
          )}
        </div>
      ) : (
        // Made again for another document: it opens at that document's caret
        // heading, even where the two carets' headings start at one offset.
        <OutlineList key={shownDocument} items={items} activeFrom={activeFrom} onJump={onJump} />
      )}
    </aside>
  );
}
