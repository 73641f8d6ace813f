// One heading of the outline, indented by its level and badged "H1" to "H6".
// The badge is decoration: the level is already in the indentation.
import { memo } from "react";
import type { OutlineItem } from "../../editor/outline/outline_store";

export interface OutlineEntryProps {
  item: OutlineItem;
  active: boolean;
  onJump: (item: OutlineItem) => void;
}

export function outlineIndentPx(level: number): number {
  return 8 + (level - 1) * 12;
}

function OutlineEntryButton({ item, active, onJump }: OutlineEntryProps) {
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

// When the caret's heading changes only two entries differ, and a rebuild
// after typing changes few, so the others keep their drawn buttons. The
// list makes its items anew each time one is read, hence the comparison by
// field.
function sameEntry(before: OutlineEntryProps, after: OutlineEntryProps): boolean {
  const [a, b] = [before.item, after.item];
  return (
    before.active === after.active &&
    before.onJump === after.onJump &&
    a.from === b.from &&
    a.line === b.line &&
    a.level === b.level &&
    a.text === b.text
  );
}

export const OutlineEntry = memo(OutlineEntryButton, sameEntry);
