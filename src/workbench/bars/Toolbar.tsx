// The top bar: file actions on the left, the document name in the middle,
// view toggles, settings and help on the right. It triggers actions only;
// what they do belongs to the shell and the stores.
import { CircleHelp, FilePlus, FileText, FolderOpen, ListTree, Moon, PanelLeft, Save, SaveAll, Settings, Sun } from "lucide-react";
import { useStoreFields } from "../../shared/observable_store";
import { LayoutStore, resolveTheme } from "../layout_store";
import { PRODUCT_NAME } from "../product";
import { ToolbarButton } from "./ToolbarButton";
import { toggleSidebar } from "./sidebar_toggle";
import { UNSAVED_MARK } from "./tab_labels";

export interface ToolbarProps {
  onOpenWorkspace: () => void;
  onOpenFile: () => void;
  onNewFile: () => void;
  onSave: () => void;
  onSaveAs: () => void;
  onOpenSettings: () => void;
  onOpenHelp: () => void;
  canSave: boolean;
  canSaveAs: boolean;
  docName?: string | null;
  dirty: boolean;
}

export function toolbarDocText(docName: string | null | undefined, dirty: boolean): string {
  if (docName == null) return "";
  return (dirty ? UNSAVED_MARK : "") + docName;
}

export function Toolbar(props: ToolbarProps) {
  const { theme, left, right } = useStoreFields(LayoutStore, (s) => ({
    theme: resolveTheme(s.theme),
    left: s.leftSidebarOpen,
    right: s.rightSidebarOpen,
  }));
  const dark = theme === "dark";
  return (
    <header className="toolbar">
      <span className="toolbar-brand">{PRODUCT_NAME}</span>
      <ToolbarButton icon={FilePlus} title="新規作成" label="新規作成" onClick={props.onNewFile} />
      <ToolbarButton icon={FolderOpen} title="フォルダを開く" label="フォルダを開く" onClick={props.onOpenWorkspace} />
      <ToolbarButton icon={FileText} title="ファイルを開く" label="ファイルを開く" onClick={props.onOpenFile} />
      <ToolbarButton icon={Save} title="保存（Ctrl+S）" label="保存" onClick={props.onSave} disabled={!props.canSave} />
      <ToolbarButton
        icon={SaveAll}
        title="名前を付けて保存"
        label="名前を付けて保存"
        onClick={props.onSaveAs}
        disabled={!props.canSaveAs}
      />
      <span className="toolbar-spacer" />
      <span className="toolbar-doc">{toolbarDocText(props.docName, props.dirty)}</span>
      <span className="toolbar-spacer" />
      <ToolbarButton
        icon={PanelLeft}
        title="ファイルツリー（Ctrl+Shift+E）"
        label="ファイルツリーの表示切替"
        pressed={left}
        onClick={() => toggleSidebar("left")}
      />
      <ToolbarButton
        icon={ListTree}
        title="アウトライン（Ctrl+Shift+O）"
        label="アウトラインの表示切替"
        pressed={right}
        onClick={() => toggleSidebar("right")}
      />
      <ToolbarButton
        icon={dark ? Sun : Moon}
        title={dark ? "ライトテーマへ" : "ダークテーマへ"}
        label="テーマ切替"
        onClick={() => LayoutStore.getState().toggleTheme()}
      />
      <ToolbarButton icon={Settings} title="設定" label="設定" onClick={props.onOpenSettings} />
      <ToolbarButton icon={CircleHelp} title="ヘルプ" label="ヘルプを開く" onClick={props.onOpenHelp} />
    </header>
  );
}
