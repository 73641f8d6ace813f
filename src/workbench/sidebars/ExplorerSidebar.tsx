// The left panel: the open workspace folder as a tree, or an invitation to
// open one. Its width is the stored setting, changed by the resizer.
import { SettingsStore } from "../../editor/settings_store";
import { useStoreValue } from "../../shared/observable_store";
import { baseName } from "../../shared/paths";
import { LayoutStore } from "../layout_store";
import { FileTree } from "./FileTree";
import { SidebarResizer } from "./SidebarResizer";

export interface ExplorerSidebarProps {
  onOpenWorkspace: () => void;
  onOpenFile: (path: string) => void;
}

// "/" has no last segment; the path itself is then the clearest name.
export function rootDisplayName(rootPath: string): string {
  return baseName(rootPath) || rootPath;
}

export function ExplorerSidebar({ onOpenWorkspace, onOpenFile }: ExplorerSidebarProps) {
  const workspace = useStoreValue(LayoutStore, (s) => s.workspace);
  const widthPx = useStoreValue(SettingsStore, (s) => s.sidebarWidthPx);
  return (
    <aside className="sidebar-files" style={{ width: widthPx }}>
      <div className="sidebar-header">
        <span className="sidebar-title">エクスプローラー</span>
      </div>
      {workspace ? (
        <div className="sidebar-scroll">
          <div className="sidebar-root-name" title={workspace.rootPath}>
            {rootDisplayName(workspace.rootPath)}
          </div>
          <FileTree onOpenFile={onOpenFile} />
        </div>
      ) : (
        <div className="sidebar-empty">
          <p>フォルダが開かれていません。</p>
          <button type="button" className="sidebar-open-btn" onClick={onOpenWorkspace}>
            フォルダを開く
          </button>
        </div>
      )}
      <SidebarResizer widthPx={widthPx} />
    </aside>
  );
}
