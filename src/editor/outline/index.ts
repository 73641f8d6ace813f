export { OutlineStore, type OutlineItem, type OutlineState } from "./outline_store";
export { extractOutline, UNTITLED_HEADING } from "./extract_outline";
export { updateActiveHeading } from "./active_heading";
export { scheduleOutlineUpdate, scheduleOutlineRebuild, refreshOutline, OUTLINE_REBUILD_DELAY_MS } from "./outline_updates";
export { jumpToHeading } from "./jump_to_heading";
