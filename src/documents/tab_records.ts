// Tab ids and the two ways a tab record comes into being.
import type { NewDocument, OpenedDocument } from "./document_store";
import type { TabRecord } from "./tab_store";

const BASE36 = "0123456789abcdefghijklmnopqrstuvwxyz";

// Time first so ids sort roughly by creation; the random tail keeps two tabs
// opened in the same millisecond apart.
export function newTabId(): string {
  let tail = "";
  for (let i = 0; i < 6; i++) tail += BASE36[Math.floor(Math.random() * 36)];
  return `tab-${Date.now().toString(36)}-${tail}`;
}

export function tabFromOpenedFile(d: OpenedDocument): TabRecord {
  return {
    id: newTabId(),
    path: d.path,
    displayName: d.displayName,
    savedBody: d.body,
    workingBody: d.body,
    frontmatterText: d.frontmatterText,
    frontmatter: d.frontmatter,
    encoding: d.encoding,
    eol: d.eol,
    dirty: false,
    fmDirty: false,
    isNew: false,
  };
}

export function tabForNewDocument(d: NewDocument): TabRecord {
  return {
    id: newTabId(),
    path: null,
    displayName: d.displayName,
    savedBody: d.body,
    workingBody: d.body,
    frontmatterText: "",
    frontmatter: d.frontmatter,
    encoding: "utf-8",
    eol: "lf",
    dirty: false,
    fmDirty: false,
    isNew: true,
  };
}
