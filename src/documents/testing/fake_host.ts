// An in-memory host for page tests: the same command names, arguments and
// error texts as the native host, over a small POSIX-style file tree. The
// native dialogs answer from a queue the test fills (null = cancelled).
import { setHostTransport, type HostArgs, type ReadFileResult, type WorkspaceNode } from "../../shared/host";

export interface HostCall {
  command: string;
  args: HostArgs;
}

const NO_SUCH_FILE = "io error: No such file or directory (os error 2)";

function parentOf(path: string): string {
  const index = path.lastIndexOf("/");
  return index <= 0 ? "/" : path.slice(0, index);
}

function nameOf(path: string): string {
  return path.slice(path.lastIndexOf("/") + 1);
}

// Folders first, then by lower-cased name: the host's sibling order.
function compareNodes(a: WorkspaceNode, b: WorkspaceNode): number {
  if (a.kind !== b.kind) return a.kind === "directory" ? -1 : 1;
  const x = a.name.toLowerCase();
  const y = b.name.toLowerCase();
  return x < y ? -1 : x > y ? 1 : 0;
}

export class FakeHost {
  // Raw file content as stored on "disk": may hold a BOM and CR LF.
  readonly files = new Map<string, string>();
  readonly folders = new Set<string>(["/"]);
  readonly calls: HostCall[] = [];
  private readonly dialogAnswers: unknown[] = [];
  private readonly failures = new Map<string, string>();
  startupPath: string | null = null;

  addFolder(path: string): this {
    for (let p = path; p !== "/" && !this.folders.has(p); p = parentOf(p)) this.folders.add(p);
    return this;
  }

  addFile(path: string, content: string): this {
    this.addFolder(parentOf(path));
    this.files.set(path, content);
    return this;
  }

  removeFolder(path: string): void {
    for (const f of [...this.files.keys()]) if (f.startsWith(path + "/")) this.files.delete(f);
    for (const d of [...this.folders]) if (d === path || d.startsWith(path + "/")) this.folders.delete(d);
  }

  // The next dialogs, of either kind, answer these in order.
  answerDialogs(...answers: unknown[]): this {
    this.dialogAnswers.push(...answers);
    return this;
  }

  // Every later call of the command fails with this text.
  failCommand(command: string, error: string): this {
    this.failures.set(command, error);
    return this;
  }

  callsOf(command: string): HostArgs[] {
    return this.calls.filter((c) => c.command === command).map((c) => c.args);
  }

  install(): this {
    setHostTransport((command, args) => this.handle(command, args));
    return this;
  }

  private async handle(command: string, args: HostArgs): Promise<unknown> {
    this.calls.push({ command, args });
    // A real host answers after a turn of the event loop; so does this one.
    await Promise.resolve();
    const failure = this.failures.get(command);
    if (failure !== undefined) throw failure;
    switch (command) {
      case "read_file":
        return this.readFile(String(args.path));
      case "write_file":
        return this.writeFile(String(args.path), String(args.content));
      case "list_workspace":
        return this.listWorkspace(String(args.rootPath));
      case "take_startup_open_path": {
        const path = this.startupPath;
        this.startupPath = null;
        return path;
      }
      case "plugin:dialog|open":
      case "plugin:dialog|save":
        return this.dialogAnswers.length > 0 ? this.dialogAnswers.shift() : null;
      default:
        throw `unknown command ${command}`;
    }
  }

  private readFile(path: string): ReadFileResult {
    const raw = this.files.get(path);
    if (raw === undefined) {
      if (this.folders.has(path)) throw "io error: Is a directory (os error 21)";
      throw "path not found: " + path;
    }
    const hasBom = raw.startsWith("\uFEFF");
    const text = hasBom ? raw.slice(1) : raw;
    return {
      content: text.replace(/\r\n?/g, "\n"),
      encoding: hasBom ? "utf-8-bom" : "utf-8",
      eol: text.includes("\r\n") ? "crlf" : "lf",
    };
  }

  private writeFile(path: string, content: string): null {
    if (!this.folders.has(parentOf(path))) throw NO_SUCH_FILE;
    this.files.set(path, content);
    return null;
  }

  private listWorkspace(rootPath: string): WorkspaceNode {
    if (this.files.has(rootPath)) throw "io error: not a directory: " + rootPath;
    if (!this.folders.has(rootPath)) throw "path not found: " + rootPath;
    return this.folderNode(rootPath);
  }

  private folderNode(path: string): WorkspaceNode {
    const children: WorkspaceNode[] = [];
    for (const d of this.folders) {
      if (d !== path && parentOf(d) === path) children.push(this.folderNode(d));
    }
    for (const f of this.files.keys()) {
      if (parentOf(f) === path && f.toLowerCase().endsWith(".md")) children.push({ name: nameOf(f), path: f, kind: "file" });
    }
    return { name: nameOf(path), path, kind: "directory", children: children.sort(compareNodes) };
  }
}

export function installFakeHost(): FakeHost {
  return new FakeHost().install();
}
