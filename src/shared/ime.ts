// Whether a key press belongs to an input-method composition. WebKit reports
// the key that ends a composition with keyCode 229 even after the
// composition itself has finished, so both signs count.
import type { KeyboardEvent as ReactKeyboardEvent } from "react";

export function isComposingKey(event: KeyboardEvent | ReactKeyboardEvent): boolean {
  const native = "nativeEvent" in event ? event.nativeEvent : event;
  return native.isComposing || native.keyCode === 229;
}
