// One file of the search results: its path inside the folder, then each
// matching line with its number and the match marked.
import type { SearchMatchRecord } from "../search/search_records";
import type { SearchFileGroup } from "../search/workspace_search_store";

export interface SearchResultGroupProps {
  group: SearchFileGroup;
  rootPath: string;
  onOpenMatch: (match: SearchMatchRecord) => void;
}

function pathInFolder(path: string, rootPath: string): string {
  const prefix = rootPath.endsWith("/") ? rootPath : `${rootPath}/`;
  return path.startsWith(prefix) ? path.slice(prefix.length) : path;
}

function MatchPreview({ match }: { match: SearchMatchRecord }) {
  const text = match.preview;
  return (
    <span className="search-result-preview">
      {match.clippedBefore && "…"}
      {text.slice(0, match.previewStart)}
      <mark className="search-result-mark">{text.slice(match.previewStart, match.previewEnd)}</mark>
      {text.slice(match.previewEnd)}
      {match.clippedAfter && "…"}
    </span>
  );
}

export function SearchResultGroup({ group, rootPath, onOpenMatch }: SearchResultGroupProps) {
  const shown = pathInFolder(group.path, rootPath);
  return (
    <li className="search-result-group">
      <div className="search-result-file" title={group.path}>
        <span className="search-result-file-name">{shown}</span>
        <span className="search-result-count">{group.matches.length}</span>
      </div>
      <ul className="search-result-lines">
        {group.matches.map((match) => (
          <li key={`${match.line}:${match.column}`}>
            <button type="button" className="search-result-line" onClick={() => onOpenMatch(match)}>
              <span className="search-result-line-number">{match.line}</span>
              <MatchPreview match={match} />
            </button>
          </li>
        ))}
      </ul>
    </li>
  );
}
