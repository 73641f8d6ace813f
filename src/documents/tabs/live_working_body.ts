// While the user types, the active tab's working body lives in the editor,
// not in its record: a keystroke changes the record's flags alone. The
// record's `workingBody` is brought up to date whenever the tab is captured
// (switch, close, window close) or given a body (save, reload); between
// those, readers that need the text now (the recovery copy, the close rule)
// take it from here.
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

export function workingBodyOf(tab: TabRecord): Text {
  return live?.tabId === tab.id ? live.doc : tab.workingBody;
}

// Tests start every case without an editor-held body.
export function resetLiveBody(): void {
  live = null;
}
