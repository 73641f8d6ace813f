// The editable fields of a knowledge frontmatter. Every change hands the
// document a new record with one field replaced; values are kept as
// typed, untrimmed, since the writer decides how they are quoted.
import { useId, type KeyboardEvent } from "react";
import { CompletionStore } from "../../documents/actions/completion_store";
import type { KnowledgeFrontmatter } from "../../documents/frontmatter/frontmatter_types";
import { DocumentStore } from "../../documents/tabs/document_store";
import { editFrontmatter } from "../../documents/tabs/tab_operations";
import { useStoreFields } from "../../shared/observable_store";
import { isComposingKey } from "../../shared/ime";
import { ChipInput } from "./ChipInput";
import { SuggestionList } from "./SuggestionList";

export interface FrontmatterFormProps {
  frontmatter: KnowledgeFrontmatter;
  onTabToBody: () => void;
}

type EditableField = "title" | "category" | "source" | "products" | "tags";

// Built on the store's current record rather than the one this render saw,
// so two quick changes never undo each other.
function updateField<K extends EditableField>(field: K, value: KnowledgeFrontmatter[K]): void {
  const current = DocumentStore.getState().frontmatter;
  if (!current || current.kind !== "knowledge-md") return;
  editFrontmatter({ ...current, [field]: value });
}

export function FrontmatterForm({ frontmatter: fm, onTabToBody }: FrontmatterFormProps) {
  const lists = useStoreFields(CompletionStore, (s) => ({ categories: s.categories, products: s.products, tags: s.tags }));
  const categoryListId = useId();

  // Tab from the last field goes straight into the text, where the user
  // writes next; Shift+Tab keeps its ordinary way back.
  const onSourceKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== "Tab" || event.shiftKey || isComposingKey(event)) return;
    event.preventDefault();
    onTabToBody();
  };

  return (
    <div className="fm-grid">
      <span className="fm-label">ID</span>
      <span className="fm-readonly">{fm.id}</span>

      <label className="fm-label" htmlFor="fm-title">タイトル</label>
      <input id="fm-title" className="fm-input" placeholder="短い見出しを入力" value={fm.title} onChange={(e) => updateField("title", e.target.value)} />

      <label className="fm-label" htmlFor="fm-category">カテゴリ</label>
      <input
        id="fm-category"
        className="fm-input"
        value={fm.category}
        list={lists.categories.length > 0 ? categoryListId : undefined}
        onChange={(e) => updateField("category", e.target.value)}
      />
      {lists.categories.length > 0 && <SuggestionList id={categoryListId} values={lists.categories} />}

      <span className="fm-label">製品</span>
      <ChipInput values={fm.products} onChange={(v) => updateField("products", v)} suggestions={lists.products} ariaLabel="製品" placeholder="製品を追加" />

      <span className="fm-label">タグ</span>
      <ChipInput values={fm.tags} onChange={(v) => updateField("tags", v)} suggestions={lists.tags} ariaLabel="タグ" placeholder="タグを追加" />

      <label className="fm-label" htmlFor="fm-source">由来</label>
      <input id="fm-source" className="fm-input" value={fm.source} onChange={(e) => updateField("source", e.target.value)} onKeyDown={onSourceKeyDown} />

      <span className="fm-label fm-meta-label">作成</span>
      <span className="fm-readonly fm-meta">{fm.createdAt}</span>

      <span className="fm-label fm-meta-label">更新</span>
      <span className="fm-readonly fm-meta">{fm.updatedAt}</span>
    </div>
  );
}
