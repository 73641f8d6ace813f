// The page's start-up timing marks, printed among the host's own: when the
// host runs with VELORA_START_MARKS it sets window.__veloraStartMarks before
// the page's script runs, and each mark then posts its step and the wall
// clock time (the host turns it into milliseconds since its own start).
// Without the flag a mark costs one look at it.

interface MarkedWindow {
  __veloraStartMarks?: boolean;
}

const LOG_HANDLER = "veloraLog";

function marking(): boolean {
  return typeof window !== "undefined" && (window as MarkedWindow).__veloraStartMarks === true;
}

// `sinceOrigin`: a time on the page's own clock, when the step happened
// earlier than the mark is taken.
export function markStart(step: string, sinceOrigin = performance.now()): void {
  if (!marking()) return;
  const at = performance.timeOrigin + sinceOrigin;
  void window.webkit?.messageHandlers?.[LOG_HANDLER]?.postMessage({ level: "start", text: step, at });
}

// A mark once what the page holds now has been painted: an animation frame
// callback runs before its frame is drawn, a task it queues runs after.
export function markStartAfterPaint(step: string): void {
  if (!marking()) return;
  requestAnimationFrame(() => setTimeout(() => markStart(step), 0));
}

// What the browser timed before any script ran: the page's file and the
// script's file arriving, and the page's fonts once they are in.
export function markLoadSteps(): void {
  if (!marking()) return;
  const page = performance.getEntriesByType("navigation")[0] as PerformanceNavigationTiming | undefined;
  if (page) markStart("page: index.html received", page.responseEnd);
  for (const entry of performance.getEntriesByType("resource") as PerformanceResourceTiming[]) {
    markStart(`page: ${entry.name.replace(/^.*\//, "")} received`, entry.responseEnd);
  }
  void document.fonts.ready.then(() => markStart("page: fonts ready"));
}
