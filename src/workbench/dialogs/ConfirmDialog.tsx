// A question with a row of buttons, used for the unsaved-changes and
// extra-keys confirmations. Its only way out is one of its buttons: Escape
// and backdrop clicks do nothing, so a stray key or click can never decide
// about the user's work. It moves no focus either: typing position and
// selection in the editor survive the question.

export type ConfirmVariant = "primary" | "danger" | "ghost";

export interface ConfirmAction {
  label: string;
  variant?: ConfirmVariant;
  onClick: () => void;
}

export interface ConfirmDialogProps {
  open: boolean;
  title: string;
  message: string;
  actions: ConfirmAction[];
}

export function ConfirmDialog({ open, title, message, actions }: ConfirmDialogProps) {
  if (!open) return null;
  return (
    <div className="dialog-overlay">
      <div className="dialog" role="dialog" aria-modal="true" aria-label={title}>
        <div className="dialog-title">{title}</div>
        <div className="dialog-message">{message}</div>
        <div className="dialog-actions">
          {actions.map((action) => (
            <button
              key={action.label}
              type="button"
              className={`dialog-btn ${action.variant ?? "ghost"}`}
              onClick={action.onClick}
            >
              {action.label}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}
