// Focus and dismissal for the dialogs that may be dismissed freely (settings,
// help): focus moves into the dialog when it opens and back to where it was
// when it closes, and Escape anywhere closes it.
import { useEffect, useRef, type RefObject } from "react";
import { isComposingKey } from "../../shared/ime";

const FIRST_CONTROL = "a[href], button, input, select, textarea";

export function useDialogFocus(open: boolean, box: RefObject<HTMLElement | null>, onClose: () => void): void {
  // The shell passes a fresh function on every render; reading it through a
  // ref keeps the effect from re-running (and re-focusing) on each render.
  const closeRef = useRef(onClose);
  closeRef.current = onClose;

  useEffect(() => {
    if (!open) return;
    const previous = document.activeElement instanceof HTMLElement && document.activeElement !== document.body ? document.activeElement : null;
    box.current?.querySelector<HTMLElement>(FIRST_CONTROL)?.focus();

    // Capture phase: the dialog sees Escape before whatever holds the focus.
    // An Escape that cancels an input-method conversion is left to it.
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key !== "Escape" || isComposingKey(event)) return;
      event.preventDefault();
      closeRef.current();
    };
    window.addEventListener("keydown", onKeyDown, true);
    return () => {
      window.removeEventListener("keydown", onKeyDown, true);
      previous?.focus();
    };
  }, [open, box]);
}
