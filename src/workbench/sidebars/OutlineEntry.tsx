// One heading of the outline, indented by its level and badged "H1" to "H6".
// The badge is decoration: the level is already in the indentation.
import type { OutlineItem } from "../../editor/outline/outline_store";

export interface OutlineEntryProps {
  item: OutlineItem;
  active: boolean;
  onJump: (item: OutlineItem) => void;
}

export function outlineIndentPx(level: number): number {
  return 8 + (level - 1) * 12;
}

export function OutlineEntry({ item, active, onJump }: OutlineEntryProps) {
  const className = `outline-item level-${item.level}${active ? " active" : ""}`;
  return (
    <button
      type="button"
      className={className}
      style={{ paddingLeft: outlineIndentPx(item.level) }}
      title={`L${item.line}: ${item.text}`}
      onClick={() => onJump(item)}
    >
      <span className="outline-level" aria-hidden="true">
        H{item.level}
      </span>
      <span className="outline-text">{item.text}</span>
    </button>
  );
}
