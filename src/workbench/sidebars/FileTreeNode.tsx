// One row of the explorer tree and, for an expanded directory, its children.
// Each node remembers its own expanded flag; the top level starts open so a
// freshly opened folder shows its first layer at once.
import { ChevronDown, ChevronRight, FileText, Folder, FolderOpen } from "lucide-react";
import { useState } from "react";
import type { WorkspaceNode } from "../../shared/host";

export interface FileTreeNodeProps {
  node: WorkspaceNode;
  depth: number;
  activePath: string | null;
  onOpenFile: (path: string) => void;
}

export function treeIndentPx(depth: number): number {
  return 8 + 14 * depth;
}

export function FileTreeNode({ node, depth, activePath, onOpenFile }: FileTreeNodeProps) {
  const [expanded, setExpanded] = useState(depth === 0);
  const indent = { paddingLeft: treeIndentPx(depth) };

  if (node.kind !== "directory") {
    // Exact text comparison: a path differing only in case or separators
    // names another file as far as the tree knows.
    const active = node.path === activePath;
    return (
      <li role="treeitem" aria-selected={active}>
        <div className={active ? "file-tree-row file active" : "file-tree-row file"} style={indent} onClick={() => onOpenFile(node.path)}>
          <FileText size={16} className="tree-file-icon" aria-hidden="true" />
          <span className="file-tree-name">{node.name}</span>
        </div>
      </li>
    );
  }

  const children = node.children ?? [];
  const Chevron = expanded ? ChevronDown : ChevronRight;
  const FolderIcon = expanded ? FolderOpen : Folder;
  return (
    <li role="treeitem" aria-expanded={expanded}>
      <div className="file-tree-row" style={indent} onClick={() => setExpanded((open) => !open)}>
        <Chevron size={14} className="tree-chevron" aria-hidden="true" />
        <FolderIcon size={16} aria-hidden="true" />
        <span className="file-tree-name">{node.name}</span>
      </div>
      {expanded && children.length > 0 && (
        <ul role="group">
          {children.map((child) => (
            <FileTreeNode key={child.path} node={child} depth={depth + 1} activePath={activePath} onOpenFile={onOpenFile} />
          ))}
        </ul>
      )}
    </li>
  );
}
