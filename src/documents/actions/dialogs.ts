// The host's native open and save dialogs, reduced to "a path or nothing".
// Each tells the host where the user works, so the dialog starts there.
import { invoke } from "../../shared/host";
import { LayoutStore } from "../../workbench/layout_store";
import { DocumentStore } from "../tabs/document_store";

const MARKDOWN_FILTERS = [{ name: "Markdown", extensions: ["md"] }];

// The open dialog may answer a list; the page only ever asks for one entry.
function firstPath(answer: unknown): string | null {
  if (Array.isArray(answer)) return typeof answer[0] === "string" ? answer[0] : null;
  return typeof answer === "string" ? answer : null;
}

function workPlace(): { workspacePath?: string; documentPath?: string } {
  const workspacePath = LayoutStore.getState().workspace?.rootPath;
  const documentPath = DocumentStore.getState().path ?? undefined;
  return { workspacePath, documentPath };
}

export async function pickFolder(): Promise<string | null> {
  const options = { directory: true, multiple: false, title: "フォルダを開く", ...workPlace() };
  return firstPath(await invoke("plugin:dialog|open", { options }));
}

export async function pickMarkdownFile(): Promise<string | null> {
  const options = { multiple: false, title: "ファイルを開く", filters: MARKDOWN_FILTERS, ...workPlace() };
  return firstPath(await invoke("plugin:dialog|open", { options }));
}

export async function pickSavePath(defaultPath: string): Promise<string | null> {
  const options = { defaultPath, filters: MARKDOWN_FILTERS, title: "名前を付けて保存", ...workPlace() };
  const answer = await invoke("plugin:dialog|save", { options });
  return typeof answer === "string" ? answer : null;
}
