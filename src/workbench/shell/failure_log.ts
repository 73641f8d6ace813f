// Failed user actions go to the developer log as a fixed prefix followed by
// the error, and to the user as a notice with the host's reason. Nothing is
// rolled back.
import { showError } from "../../shared/notice_store";

export const FAILURE_PREFIX = {
  openFolder: "フォルダを開けません:",
  openFile: "ファイルを開けません:",
  save: "保存に失敗:",
  saveAs: "名前を付けて保存に失敗:",
  startupOpen: "起動引数のファイルを開けません:",
} as const;

// What the user reads for each failure, before the host's reason.
const NOTICE_PREFIX: Record<string, string> = {
  [FAILURE_PREFIX.openFolder]: "フォルダを開けませんでした: ",
  [FAILURE_PREFIX.openFile]: "開けませんでした: ",
  [FAILURE_PREFIX.save]: "保存に失敗しました: ",
  [FAILURE_PREFIX.saveAs]: "保存に失敗しました: ",
  [FAILURE_PREFIX.startupOpen]: "開けませんでした: ",
};

export function logFailure(prefix: string, error: unknown): void {
  console.error(prefix, error);
  showError((NOTICE_PREFIX[prefix] ?? prefix) + String(error));
}
