// A square icon button of the toolbar. Toggle buttons pass `pressed`, which
// both styles them and tells assistive technology their state.
import type { LucideIcon } from "lucide-react";

export interface ToolbarButtonProps {
  icon: LucideIcon;
  title: string;
  label: string;
  onClick: () => void;
  disabled?: boolean;
  pressed?: boolean;
}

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
      onClick={onClick}
    >
      <Icon size={18} aria-hidden="true" />
    </button>
  );
}
