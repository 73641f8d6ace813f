// The page's entry. index.html holds the shell's start frame (its bars, drawn
// by the style sheet alone), which the browser paints as soon as this small
// script has run; the application's code (main.tsx) is loaded and run only
// after that first frame, and its first render replaces the start frame.
import { markStart } from "./start_marks";

markStart("page: entry running");
requestAnimationFrame(() => {
  // Queued from the frame's callback, so it runs once the frame is painted.
  setTimeout(() => {
    markStart("page: start frame painted");
    void import("./main");
  }, 0);
});
