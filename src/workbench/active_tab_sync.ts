// Edits that reach only DocumentStore (the frontmatter panel, a save) must
// show on the active tab too: whenever the active tab or one of the
// document's identifying fields or flags changes, the flags are copied over.
import { shallow } from "../shared/observable_store";
import { DocumentStore } from "../documents/document_store";
import { syncActiveTabFlags } from "../documents/tab_operations";
import { TabStore } from "../documents/tab_store";

export function bindActiveTabSync(): () => void {
  const sync = () => syncActiveTabFlags();
  const unbindTab = TabStore.subscribe((s) => s.activeTabId, sync);
  const unbindDoc = DocumentStore.subscribe(
    (s) => [s.dirty, s.fmDirty, s.isNew, s.frontmatter, s.displayName, s.path],
    sync,
    { equalityFn: shallow },
  );
  return () => {
    unbindTab();
    unbindDoc();
  };
}
