// Tab ids, and the one conversion between a document snapshot and a tab
// record: the record names the snapshot's loaded body `savedBody` and adds
// the editor's text as last captured.
import type { Text } from "@codemirror/state";
import type { DocumentSnapshot, NewDocument, OpenedDocument } from "./document_snapshot";
import { newDocumentSnapshot, openedFileSnapshot } from "./document_snapshot";
import type { TabRecord } from "./tab_store";

const BASE36 = "0123456789abcdefghijklmnopqrstuvwxyz";

// Time first so ids sort roughly by creation; the random tail keeps two tabs
// opened in the same millisecond apart.
export function newTabId(): string {
  let tail = "";
  for (let i = 0; i < 6; i++) tail += BASE36[Math.floor(Math.random() * 36)];
  return `tab-${Date.now().toString(36)}-${tail}`;
}

// Takes a snapshot made by takeSnapshot or a factory: every field it holds
// goes into the record.
export function tabFields({ loadedBody, ...rest }: DocumentSnapshot, workingBody: Text): Omit<TabRecord, "id"> {
  return { ...rest, savedBody: loadedBody, workingBody };
}

export function tabSnapshot({ id, savedBody, workingBody, ...rest }: TabRecord): DocumentSnapshot {
  return { ...rest, loadedBody: savedBody };
}

function newTab(snapshot: DocumentSnapshot): TabRecord {
  return { id: newTabId(), ...tabFields(snapshot, snapshot.loadedBody) };
}

export function tabFromOpenedFile(d: OpenedDocument): TabRecord {
  return newTab(openedFileSnapshot(d));
}

export function tabForNewDocument(d: NewDocument): TabRecord {
  return newTab(newDocumentSnapshot(d));
}
