// "N 件中 M 件目": how many matches the query has and which one the
// selection is on. Counting stops at a limit so a huge document with a
// very common query stays responsive.
import type { SearchQuery } from "@codemirror/search";
import type { EditorState } from "@codemirror/state";

export const MATCH_COUNT_LIMIT = 10_000;

export interface MatchCount {
  total: number;
  // 1-based position of the match the selection covers exactly; 0 when none.
  current: number;
  // True when counting stopped at the limit.
  capped: boolean;
}

export function countMatches(state: EditorState, query: SearchQuery): MatchCount {
  const { from, to } = state.selection.main;
  let total = 0;
  let current = 0;
  const cursor = query.getCursor(state);
  for (let next = cursor.next(); !next.done; next = cursor.next()) {
    total += 1;
    if (next.value.from === from && next.value.to === to) current = total;
    if (total >= MATCH_COUNT_LIMIT) return { total, current, capped: true };
  }
  return { total, current, capped: false };
}

export function matchCountText(count: MatchCount | null, valid: boolean, searched: boolean): string {
  if (!searched) return "";
  if (!valid || count === null) return "正規表現が正しくありません";
  if (count.total === 0) return "見つかりません";
  const total = `${count.total.toLocaleString("ja-JP")}${count.capped ? " 件以上" : " 件"}`;
  return count.current > 0 ? `${total}中 ${count.current.toLocaleString("ja-JP")} 件目` : total;
}
