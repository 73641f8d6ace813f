// An in-memory host for page tests: the same command names, arguments and
// error texts as the native host, over a small POSIX-style file tree. The
// native dialogs answer from a queue the test fills (null = cancelled).
import {
  setHostTransport,
  type FileEncoding,
  type FileStamp,
  type FrontmatterReadResult,
  type HostArgs,
  type ReadFileResult,
  type SaveFileResult,
  type WorkspaceNode,
} from "../../shared/host";

export interface HostCall {
  command: string;
  args: HostArgs;
}

const NO_SUCH_FILE = "io error: No such file or directory (os error 2)";
const FRONTMATTER_READ_LIMIT = 64 * 1024;
const STATE_NAME = /^(session\.json|recovery\/[A-Za-z0-9_-]{1,64}\.json)$/;

// Characters the fake's legacy encodings cannot represent: everything
// outside the Basic Multilingual Plane (emoji and the like).
const UNMAPPABLE = /[\u{10000}-\u{10FFFF}]/u;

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
  // Every write makes a new version of a path (its modification time); a
  // link shares its target's inode.
  private readonly versions = new Map<string, number>();
  private readonly inodes = new Map<string, number>();
  private readonly encodings = new Map<string, FileEncoding>();
  private clock = 1;
  // The per-user state folder's records, by name.
  readonly state = new Map<string, string>();
  watched: string[] = [];
  startupPath: string | null = null;
  // The date-and-time stem of pasted pictures' names.
  pasteStem = "2026-12-16-001503";
  // The font families installed on the fake machine: a Linux desktop with
  // the Noto CJK fonts.
  installedFonts = new Set(["Noto Sans CJK JP", "Noto Serif CJK JP", "Noto Sans Mono CJK JP", "DejaVu Sans"]);
  private readonly cancelledSearches = new Set<number>();

  addFolder(path: string): this {
    for (let p = path; p !== "/" && !this.folders.has(p); p = parentOf(p)) this.folders.add(p);
    return this;
  }

  addFile(path: string, content: string): this {
    this.addFolder(parentOf(path));
    this.files.set(path, content);
    this.touch(path);
    return this;
  }

  // Another program writing the file: a new modification time.
  changeFile(path: string, content: string): this {
    this.files.set(path, content);
    this.touch(path);
    return this;
  }

  removeFile(path: string): this {
    this.files.delete(path);
    return this;
  }

  // A second path to the same file (what a symbolic link looks like from
  // the page: the same device and inode).
  addLink(link: string, target: string): this {
    this.addFile(link, this.files.get(target) ?? "");
    this.inodes.set(link, this.inodeOf(target));
    return this;
  }

  // The file is stored in a legacy encoding; its content is the decoded text.
  setEncoding(path: string, encoding: FileEncoding): this {
    this.encodings.set(path, encoding);
    return this;
  }

  encodingOf(path: string): FileEncoding {
    return this.encodings.get(path) ?? "utf-8";
  }

  stamp(path: string): FileStamp | null {
    const content = this.files.get(path);
    if (content === undefined) return null;
    return { size: content.length, mtimeNs: String(this.versions.get(path) ?? 0), dev: "1", ino: String(this.inodeOf(path)) };
  }

  private touch(path: string): void {
    const stamp = this.clock++;
    for (const p of this.pathsOfFile(path)) this.versions.set(p, stamp);
  }

  private inodeOf(path: string): number {
    if (!this.inodes.has(path)) this.inodes.set(path, this.inodes.size + 1);
    return this.inodes.get(path)!;
  }

  // The path and every link to the same file, which share content.
  private pathsOfFile(path: string): string[] {
    const ino = this.inodeOf(path);
    return [...this.inodes.keys()].filter((p) => this.inodes.get(p) === ino);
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
      case "read_frontmatter":
        return this.readFrontmatter(String(args.path));
      case "write_file":
        return this.writeFile(String(args.path), String(args.content));
      case "save_file":
        return this.saveFile(args);
      case "file_stamp":
        return this.stamp(String(args.path));
      case "watch_files":
        this.watched = (args.paths as string[]).slice();
        return null;
      case "read_state":
        return this.state.get(this.stateName(args.name)) ?? null;
      case "write_state":
        this.state.set(this.stateName(args.name), String(args.content));
        return null;
      case "remove_state":
        this.state.delete(this.stateName(args.name));
        return null;
      case "list_state":
        return [...this.state.keys()].filter((n) => n.startsWith(`${String(args.folder)}/`)).sort();
      case "list_workspace":
        return this.listWorkspace(String(args.rootPath));
      case "search_workspace":
        return this.searchWorkspace(args);
      case "cancel_search":
        this.cancelledSearches.add(Number(args.searchId));
        return null;
      case "save_pasted_image":
        return this.savePastedImage(String(args.documentPath), String(args.pngBase64));
      case "list_installed_fonts":
        return this.listInstalledFonts(args.families as string[]);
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

  // The host's match: case and spaces ignored, the families answered as
  // asked, in the order asked.
  private listInstalledFonts(families: string[]): string[] {
    const key = (family: string) => family.replace(/ /g, "").toLowerCase();
    const installed = new Set([...this.installedFonts].map(key));
    return families.filter((family) => family !== "" && installed.has(key(family)));
  }

  // The host's rules for a pasted picture: a PNG, in "assets" beside the
  // document, under the first free name of `pasteStem` (the host takes it
  // from the clock). The file holds the picture's bytes as a binary string.
  private savePastedImage(documentPath: string, pngBase64: string): { relativePath: string } {
    if (!documentPath.startsWith("/")) throw `io error: document path is not absolute: ${documentPath}`;
    let bytes: string;
    try {
      bytes = atob(pngBase64);
    } catch {
      throw "io error: pasted picture is not valid base64";
    }
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n")) throw "io error: pasted picture is not a PNG file";
    const folder = `${parentOf(documentPath)}/assets`;
    let name = `${this.pasteStem}.png`;
    for (let n = 2; this.files.has(`${folder}/${name}`) || this.folders.has(`${folder}/${name}`); n++) {
      name = `${this.pasteStem}-${n}.png`;
    }
    this.addFile(`${folder}/${name}`, bytes);
    return { relativePath: `assets/${name}` };
  }

  private readFile(path: string): ReadFileResult {
    const raw = this.files.get(path);
    if (raw === undefined) {
      if (this.folders.has(path)) throw "io error: Is a directory (os error 21)";
      throw "path not found: " + path;
    }
    const hasBom = raw.startsWith("\uFEFF");
    const text = hasBom ? raw.slice(1) : raw;
    const legacy = this.encodings.get(path);
    return {
      content: text.replace(/\r\n?/g, "\n"),
      encoding: legacy ?? (hasBom ? "utf-8-bom" : "utf-8"),
      eol: text.includes("\r\n") ? "crlf" : "lf",
      // The fake stores text: a U+FFFD in it stands for a byte UTF-8 could not read.
      replacements: legacy ? 0 : (text.match(/\uFFFD/g) ?? []).length,
      stamp: this.stamp(path)!,
    };
  }

  // The host's rule: the decoded start up to the first "---" line closing the
  // block, when that line ends within the first 64 KB of the file.
  private readFrontmatter(path: string): FrontmatterReadResult {
    const block = /^---\n[\s\S]*?\n---\n/.exec(this.readFile(path).content)?.[0];
    const fits = block !== undefined && new TextEncoder().encode(block).length <= FRONTMATTER_READ_LIMIT;
    return { frontmatter: fits ? block : null };
  }

  private writeFile(path: string, content: string): null {
    if (!this.folders.has(parentOf(path))) throw NO_SUCH_FILE;
    this.files.set(path, content);
    this.touch(path);
    return null;
  }

  private saveFile(args: HostArgs): SaveFileResult {
    const path = String(args.path);
    const encoding = (args.encoding as FileEncoding | undefined) ?? "utf-8";
    let content = String(args.content);
    if (encoding !== "utf-8") {
      const bad = UNMAPPABLE.exec(content);
      if (bad) return { status: "unmappable", offset: bad.index };
    }
    if ("expectedStamp" in args) {
      const expected = args.expectedStamp as FileStamp | null;
      const current = this.stamp(path);
      const same = expected === null ? current === null : JSON.stringify(current) === JSON.stringify(expected);
      if (!same) return { status: "changed-on-disk", stamp: current };
    }
    if (args.eol === "crlf") content = content.replace(/\n/g, "\r\n");
    this.writeFile(path, content);
    if (encoding === "utf-8") this.encodings.delete(path);
    else this.encodings.set(path, encoding);
    return { status: "saved", stamp: this.stamp(path)! };
  }

  private stateName(name: unknown): string {
    if (typeof name !== "string" || !STATE_NAME.test(name)) throw `invalid state record name: ${String(name)}`;
    return name;
  }

  // Finds the matches at once and pushes them to the page a turn later, as
  // one batch and the end record (none of it once the search is cancelled),
  // through the function the native host calls.
  private searchWorkspace(args: HostArgs): { searchId: number } {
    const searchId = Number(args.searchId);
    const rootPath = String(args.rootPath);
    const query = String(args.query);
    if (query === "") throw "io error: search text is empty";
    let pattern: RegExp;
    try {
      const source = args.regex ? query : query.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
      pattern = new RegExp(source, args.matchCase ? "gu" : "giu");
    } catch (error) {
      throw `io error: invalid regular expression: ${String(error)}`;
    }
    const paths = [...this.files.keys()]
      .filter((p) => p.startsWith(`${rootPath}/`) && p.toLowerCase().endsWith(".md"))
      .sort();
    const matches = paths.flatMap((path) =>
      this.readFile(path)
        .content.split("\n")
        .flatMap((text, index) =>
          [...text.matchAll(pattern)].map((m) => ({
            path,
            line: index + 1,
            column: m.index,
            columnEnd: m.index + m[0].length,
            preview: text,
            previewStart: m.index,
            previewEnd: m.index + m[0].length,
            clippedBefore: false,
            clippedAfter: false,
          })),
        ),
    );
    setTimeout(() => {
      if (this.cancelledSearches.has(searchId)) return;
      const push = window.__veloraSearchResults;
      if (matches.length > 0) push?.({ searchId, matches });
      push?.({ searchId, done: true, filesSearched: paths.length, unreadableFiles: 0, matchCount: matches.length, cancelled: false, truncated: false });
    }, 0);
    return { searchId };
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
