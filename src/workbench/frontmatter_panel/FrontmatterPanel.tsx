// The form above the text of a knowledge document. The shell keeps this
// component mounted for the window's whole life, so the collapsed flag is
// one for the window and survives tab switches and newly opened documents.
import { useState } from "react";
import { DocumentStore } from "../../documents/tabs/document_store";
import { useStoreValue } from "../../shared/observable_store";
import { FrontmatterBar } from "./FrontmatterBar";
import { FrontmatterForm } from "./FrontmatterForm";

export interface FrontmatterPanelProps {
  onTabToBody: () => void;
}

export function FrontmatterPanel({ onTabToBody }: FrontmatterPanelProps) {
  const frontmatter = useStoreValue(DocumentStore, (s) => s.frontmatter);
  const [collapsed, setCollapsed] = useState(false);
  if (!frontmatter || frontmatter.kind !== "knowledge-md") return null;
  return (
    <section className="fm-panel">
      <FrontmatterBar frontmatter={frontmatter} collapsed={collapsed} onToggle={() => setCollapsed((c) => !c)} />
      {!collapsed && <FrontmatterForm frontmatter={frontmatter} onTabToBody={onTabToBody} />}
    </section>
  );
}
