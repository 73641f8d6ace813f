// The workspace listing below its root. Nodes are keyed by path, so a reload
// of the same folder keeps every directory's expanded flag.
import { DocumentStore } from "../../documents/tabs/document_store";
import { useStoreValue } from "../../shared/observable_store";
import { LayoutStore } from "../layout_store";
import { FileTreeNode } from "./FileTreeNode";

export interface FileTreeProps {
  onOpenFile: (path: string) => void;
}

export function FileTree({ onOpenFile }: FileTreeProps) {
  const workspace = useStoreValue(LayoutStore, (s) => s.workspace);
  const activePath = useStoreValue(DocumentStore, (s) => s.path);
  if (!workspace) return null;
  const children = workspace.fileTree.children ?? [];
  return (
    <ul className="file-tree" role="tree">
      {children.map((node) => (
        <FileTreeNode key={node.path} node={node} depth={0} activePath={activePath} onOpenFile={onOpenFile} />
      ))}
    </ul>
  );
}
