// While the user types, the active tab's working body lives in the editor,
// not in its record: copying the text into the record on every keystroke
// would cost the whole document per key. The record's `workingBody` is
// brought up to date whenever the tab is captured (switch, close, window
// close) or given a body (save, reload); between those, readers that need
// the text now (the recovery copy, the close rule) take it from here, and it
// is made into a string only when they ask.
import type { Text } from "@codemirror/state";
import type { TabRecord } from "./tab_store";

let live: { tabId: string; doc: Text } | null = null;

// The editor's text of the tab changed; the record's body is stale from now.
export function noteLiveBody(tabId: string, doc: Text): void {
  live = { tabId, doc };
}

// The record's body was written from the editor or from a known text.
export function dropLiveBody(tabId: string): void {
  if (live?.tabId === tabId) live = null;
}

export function workingBodyOf(tab: TabRecord): string {
  return live?.tabId === tab.id ? live.doc.toString() : tab.workingBody;
}

// The length of the tab's working body, without making the string.
export function workingLengthOf(tab: TabRecord): number {
  return live?.tabId === tab.id ? live.doc.length : tab.workingBody.length;
}

// Tests start every case without an editor-held body.
export function resetLiveBody(): void {
  live = null;
}
