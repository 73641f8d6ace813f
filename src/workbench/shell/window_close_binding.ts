// The host asks the page before it closes the window: true lets it close,
// false keeps it open until the page calls window.close() itself.
import type { ShellActions } from "./shell_actions";

declare global {
  interface Window {
    __veloraCloseRequested?: () => boolean;
  }
}

export function bindWindowCloseRequest(actions: ShellActions): () => void {
  const answer = () => actions.requestWindowClose();
  window.__veloraCloseRequested = answer;
  return () => {
    if (window.__veloraCloseRequested === answer) delete window.__veloraCloseRequested;
  };
}
