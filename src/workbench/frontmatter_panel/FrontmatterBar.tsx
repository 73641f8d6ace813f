// The panel's header: the title, and while collapsed a glimpse of the tags,
// so a folded panel still says what the document is about.
import { ChevronDown, ChevronRight, FileText } from "lucide-react";
import type { KnowledgeFrontmatter } from "../../documents/frontmatter/frontmatter_types";

export interface FrontmatterBarProps {
  frontmatter: KnowledgeFrontmatter;
  collapsed: boolean;
  onToggle: () => void;
}

export const UNTITLED = "（タイトル未入力）";

export function tagSummary(tags: readonly string[]): string {
  return "tags: " + tags.slice(0, 3).join(", ");
}

export function FrontmatterBar({ frontmatter, collapsed, onToggle }: FrontmatterBarProps) {
  const Chevron = collapsed ? ChevronRight : ChevronDown;
  return (
    <button type="button" className="fm-bar" aria-expanded={!collapsed} onClick={onToggle}>
      <span className="fm-badge" aria-hidden="true">
        <FileText size={13} />
      </span>
      <span className="fm-bar-title">{frontmatter.title === "" ? UNTITLED : frontmatter.title}</span>
      {collapsed && frontmatter.tags.length > 0 && <span className="fm-bar-tags">{tagSummary(frontmatter.tags)}</span>}
      <Chevron size={16} className="fm-chevron" aria-hidden="true" />
    </button>
  );
}
