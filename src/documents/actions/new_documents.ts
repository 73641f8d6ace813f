// The two kinds of document the new-file chooser creates. Neither has a file
// until its first save.
import { Text } from "@codemirror/state";
import { textOf } from "../../editor/document_text";
import type { KnowledgeFrontmatter } from "../frontmatter/frontmatter_types";
import { newKnowledgeId, nowTimestamp } from "../frontmatter/knowledge_values";
import { NO_EDITOR_VIEW, type EditorViewRef } from "../tabs/editor_view_ref";
import { openNewInTab } from "../tabs/tab_operations";
import { harvestCompletions } from "./harvest_completions";

export const NEW_KNOWLEDGE_NAME = "未保存のナレッジ MD";
export const NEW_PLAIN_NAME = "未保存の MD";

export async function newKnowledgeDocument(view: EditorViewRef = NO_EDITOR_VIEW): Promise<void> {
  const createdAt = nowTimestamp();
  const frontmatter: KnowledgeFrontmatter = {
    kind: "knowledge-md",
    id: newKnowledgeId(),
    title: "",
    category: "",
    products: [],
    tags: [],
    source: "",
    createdAt,
    updatedAt: createdAt,
  };
  // One LF: the body starts on its own line below the block once written.
  openNewInTab({ displayName: NEW_KNOWLEDGE_NAME, body: textOf("\n"), frontmatter }, view);
  // No path yet, so the suggestions come from the workspace root.
  void harvestCompletions(null);
}

export async function newPlainDocument(view: EditorViewRef = NO_EDITOR_VIEW): Promise<void> {
  openNewInTab({ displayName: NEW_PLAIN_NAME, body: Text.empty, frontmatter: null }, view);
}
