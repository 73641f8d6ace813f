// The page's entry. index.html holds the shell's start frame (its bars, drawn
// by the style sheet alone), which the browser paints as soon as this small
// script has run; the application's code (main.tsx) is loaded and run only
// after that first frame, and its first render replaces the start frame.
import { markStart } from "./start_marks";

let loading = false;

function loadApplication(): void {
  if (loading) return;
  loading = true;
  markStart("page: application asked for");
  void import("./main");
}

markStart("page: entry running");
if (document.visibilityState === "hidden") {
  // A hidden window draws no frames to wait for.
  loadApplication();
} else {
  // Queued from the frame's callback, so it runs once the frame is painted.
  requestAnimationFrame(() => setTimeout(loadApplication, 0));
  // Hidden meanwhile, the window would draw that frame only once shown again.
  document.addEventListener("visibilitychange", loadApplication, { once: true });
}
