// The records the host pushes while a workspace search runs, as it writes
// them: batches of matches, then one record at the end. Positions are UTF-16
// units, as the editor counts them; `line` is 1-based.
export interface SearchMatchRecord {
  path: string;
  line: number;
  column: number;
  columnEnd: number;
  preview: string;
  previewStart: number;
  previewEnd: number;
  clippedBefore: boolean;
  clippedAfter: boolean;
}

export interface SearchBatchRecord {
  searchId: number;
  matches: SearchMatchRecord[];
}

export interface SearchDoneRecord {
  searchId: number;
  done: true;
  filesSearched?: number;
  unreadableFiles?: number;
  matchCount?: number;
  cancelled?: boolean;
  truncated?: boolean;
  // The folder could not be listed: the host's error text.
  error?: string;
}

export type SearchRecord = SearchBatchRecord | SearchDoneRecord;

export function isDoneRecord(record: SearchRecord): record is SearchDoneRecord {
  return "done" in record && record.done === true;
}
