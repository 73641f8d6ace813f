// Failed user actions go to the developer log as a fixed prefix followed by
// the error; the user sees nothing and nothing is rolled back.
export const FAILURE_PREFIX = {
  openFolder: "フォルダを開けません:",
  openFile: "ファイルを開けません:",
  save: "保存に失敗:",
  saveAs: "名前を付けて保存に失敗:",
  startupOpen: "起動引数のファイルを開けません:",
} as const;

export function logFailure(prefix: string, error: unknown): void {
  console.error(prefix, error);
}
