export { OutlineStore, type OutlineItem, type OutlineState } from "./outline_store";
export { extractOutline } from "./extract_outline";
export { UNTITLED_HEADING } from "./heading_scan";
export { documentHeadings, headingIndex, headingList } from "./heading_index";
export { type HeadingList, headingListOf, headingsOf } from "./heading_list";
export { updateActiveHeading } from "./active_heading";
export { scheduleOutlineUpdate, refreshOutline, OUTLINE_REBUILD_DELAY_MS } from "./outline_updates";
export { jumpToHeading } from "./jump_to_heading";
