// The frame of a dialog that closes by Escape, by a press on the backdrop or
// by its own button: settings and help. Only a press that starts on the
// backdrop itself closes it, so a drag that ends outside the box does not.
import { useId, useRef, type MouseEvent, type ReactNode } from "react";
import { useDialogFocus } from "./use_dialog_focus";

export interface DismissibleDialogProps {
  open: boolean;
  onClose: () => void;
  title: string;
  className: string;
  children: ReactNode;
}

export function DismissibleDialog({ open, onClose, title, className, children }: DismissibleDialogProps) {
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();
  useDialogFocus(open, box, onClose);
  if (!open) return null;
  const onBackdropDown = (event: MouseEvent) => {
    if (event.target === event.currentTarget) onClose();
  };
  return (
    <div className="dialog-overlay" onMouseDown={onBackdropDown}>
      <div ref={box} className={`dialog ${className}`} role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <div className="dialog-title" id={titleId}>
          {title}
        </div>
        {children}
      </div>
    </div>
  );
}
