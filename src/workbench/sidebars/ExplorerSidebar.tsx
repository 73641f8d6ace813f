// The left panel, in two tabs: the open workspace folder as a tree (or an
// invitation to open one), and the search across that folder. Its width is
// the stored setting, changed by the resizer.
import { SettingsStore } from "../../editor/settings_store";
import { useStoreValue } from "../../shared/observable_store";
import { baseName } from "../../shared/paths";
import { LayoutStore, type LeftPanel } from "../layout_store";
import type { SearchMatchRecord } from "../search/search_records";
import { FileTree } from "./FileTree";
import { SearchPanel } from "./SearchPanel";
import { SidebarResizer } from "./SidebarResizer";

export interface ExplorerSidebarProps {
  onOpenWorkspace: () => void;
  onOpenFile: (path: string) => void;
  onOpenMatch: (match: SearchMatchRecord) => void;
}

const PANEL_TITLES: readonly { panel: LeftPanel; title: string }[] = [
  { panel: "explorer", title: "エクスプローラー" },
  { panel: "search", title: "検索" },
];

function PanelTabs({ current }: { current: LeftPanel }) {
  return (
    <div className="sidebar-header sidebar-tabs" role="tablist">
      {PANEL_TITLES.map(({ panel, title }) => (
        <button
          key={panel}
          type="button"
          role="tab"
          aria-selected={panel === current}
          className={panel === current ? "sidebar-tab active" : "sidebar-tab"}
          onClick={() => LayoutStore.getState().showLeftPanel(panel)}
        >
          {title}
        </button>
      ))}
    </div>
  );
}

// "/" has no last segment; the path itself is then the clearest name.
export function rootDisplayName(rootPath: string): string {
  return baseName(rootPath) || rootPath;
}

export function ExplorerSidebar({ onOpenWorkspace, onOpenFile, onOpenMatch }: ExplorerSidebarProps) {
  const workspace = useStoreValue(LayoutStore, (s) => s.workspace);
  const panel = useStoreValue(LayoutStore, (s) => s.leftPanel);
  const widthPx = useStoreValue(SettingsStore, (s) => s.sidebarWidthPx);
  return (
    <aside className="sidebar-files" style={{ width: widthPx }}>
      <PanelTabs current={panel} />
      {panel === "search" ? (
        <SearchPanel onOpenMatch={onOpenMatch} />
      ) : workspace ? (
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
