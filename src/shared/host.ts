// The page's only road to the host: a named command with one record of named
// arguments, answered with the command's JSON result or rejected with the
// host's error text as a plain string.

// What the host knows of a file on disk. The numbers that may exceed 2^53
// come as decimal strings so they compare exactly.
export interface FileStamp {
  size: number;
  mtimeNs: string;
  dev: string;
  ino: string;
}

export type FileEncoding = "utf-8" | "utf-8-bom" | "shift_jis" | "euc-jp";

export interface ReadFileResult {
  content: string;
  encoding: FileEncoding;
  eol: "lf" | "crlf";
  // How many U+FFFD the UTF-8 decoding put in place of bytes it could not read.
  replacements?: number;
  stamp?: FileStamp;
}

// read_frontmatter's answer: the file's start, decoded as read_file decodes
// it, up to and including the frontmatter block's closing line; null when the
// file opens no block or the block does not close within the first 64 KB.
export interface FrontmatterReadResult {
  frontmatter: string | null;
}

// save_file's answers: written, refused because the file is no longer what
// the page last read or wrote, or refused because the text holds a character
// the chosen encoding cannot represent (at this UTF-16 index of `content`).
export type SaveFileResult =
  | { status: "saved"; stamp: FileStamp }
  | { status: "changed-on-disk"; stamp: FileStamp | null }
  | { status: "unmappable"; offset: number };

export interface WorkspaceNode {
  name: string;
  path: string;
  kind: "directory" | "file";
  children?: WorkspaceNode[];
}

export type HostArgs = Record<string, unknown>;
export type HostTransport = (command: string, args: HostArgs) => Promise<unknown>;

interface ScriptMessageHandler {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, ScriptMessageHandler | undefined> };
  }
}

// The name of the script message handler the host registers on the web view.
export const BRIDGE_HANDLER = "velora";

function webViewTransport(command: string, args: HostArgs): Promise<unknown> {
  const handler = typeof window === "undefined" ? undefined : window.webkit?.messageHandlers?.[BRIDGE_HANDLER];
  if (!handler) return Promise.reject("host bridge unavailable");
  return handler.postMessage({ command, args });
}

let transport: HostTransport = webViewTransport;

// Tests put an in-memory host here; the program never changes it.
export function setHostTransport(next: HostTransport | null): void {
  transport = next ?? webViewTransport;
}

export async function invoke<T>(command: string, args: HostArgs = {}): Promise<T> {
  let answer: unknown;
  try {
    answer = await transport(command, args);
  } catch (reason) {
    // The web view rejects with an Error whose message is the host's text;
    // callers and the developer log expect that text alone.
    throw reason instanceof Error ? reason.message : String(reason);
  }
  return (await withHandedOffContent(answer)) as T;
}

// A long file content comes apart from its answer: `content` holds null and
// `contentUrl` names where the host keeps the text for one fetch. Callers get
// the record as a short content comes, the text in `content`. A fetch that
// fails fails the call: an empty content could be saved over the file.
async function withHandedOffContent(answer: unknown): Promise<unknown> {
  if (typeof answer !== "object" || answer === null || !("contentUrl" in answer)) return answer;
  const { contentUrl, ...record } = answer as { contentUrl: unknown };
  let content: string;
  try {
    const response = await fetch(String(contentUrl));
    if (!response.ok) throw new Error(`status ${response.status}`);
    content = await response.text();
  } catch (reason) {
    throw `ファイルの内容を受け取れませんでした（${reason instanceof Error ? reason.message : String(reason)}）`;
  }
  return { ...record, content };
}
