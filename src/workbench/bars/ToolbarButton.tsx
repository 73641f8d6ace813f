// A square icon button of the toolbar. Toggle buttons pass `pressed`, which
// both styles them and tells assistive technology their state.
//
// A mouse press does not take the keyboard focus: the caret stays in the
// editor, so typing goes on after Save or a sidebar toggle, and a dialog
// opened from here hands the focus back to the editor when it closes. The
// buttons stay reachable with Tab.
import type { LucideIcon } from "lucide-react";
import type { MouseEvent } from "react";

export interface ToolbarButtonProps {
  icon: LucideIcon;
  title: string;
  label: string;
  onClick: () => void;
  disabled?: boolean;
  pressed?: boolean;
}

const keepFocus = (event: MouseEvent) => event.preventDefault();

export function ToolbarButton({ icon: Icon, title, label, onClick, disabled = false, pressed }: ToolbarButtonProps) {
  const className = pressed ? "toolbar-btn pressed" : "toolbar-btn";
  return (
    <button
      type="button"
      className={className}
      title={title}
      aria-label={label}
      aria-pressed={pressed}
      disabled={disabled}
      onMouseDown={keepFocus}
      onClick={onClick}
    >
      <Icon size={18} aria-hidden="true" />
    </button>
  );
}
