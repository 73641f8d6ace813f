// What an address written in a document points at: a web address, a file on
// the disk (relative addresses are taken from the document's folder, as a
// Markdown reader on the web would), or a heading of a document. Pure, so the
// image layer and link following agree and are tested without a view.
import { dirName } from "../../shared/paths";

/** The app's route for pictures on the disk (served by the host, images only). */
export const LOCAL_IMAGE_ROUTE = "/local-image";

const webAddress = /^https?:\/\//i;
const anyScheme = /^[a-z][a-z0-9+.-]*:/i;

/** `path` with "." and ".." steps worked out and doubled separators dropped; absolute in, absolute out. */
export function normalizePath(path: string): string {
  const steps: string[] = [];
  for (const step of path.split("/")) {
    if (step === "" || step === ".") continue;
    if (step === "..") steps.pop();
    else steps.push(step);
  }
  return `/${steps.join("/")}`;
}

function decoded(text: string): string {
  try {
    return decodeURIComponent(text);
  } catch {
    // A stray "%" is a character of the name.
    return text;
  }
}

/** The address and its "#fragment" (decoded, without the "#"), the query dropped. */
export function splitFragment(address: string): { target: string; fragment: string | null } {
  const hash = address.indexOf("#");
  const target = hash < 0 ? address : address.slice(0, hash);
  const query = target.indexOf("?");
  return {
    target: query < 0 ? target : target.slice(0, query),
    fragment: hash < 0 ? null : decoded(address.slice(hash + 1)),
  };
}

/**
 * The absolute file path an address names: a file:// address, an absolute
 * path, or a path relative to the document's folder. Null for a web or other
 * address, and for a relative one when the document has no file yet.
 */
export function localPathOf(address: string, documentPath: string | null): string | null {
  const { target } = splitFragment(address.trim());
  if (target === "") return null;
  if (/^file:\/\//i.test(target)) {
    // file:///x and file://localhost/x name the same file.
    const path = target.replace(/^file:\/\/(localhost)?/i, "");
    return path.startsWith("/") ? normalizePath(decoded(path)) : null;
  }
  if (anyScheme.test(target)) return null;
  if (target.startsWith("/")) return normalizePath(decoded(target));
  if (documentPath === null || !documentPath.startsWith("/")) return null;
  return normalizePath(`${dirName(documentPath)}/${decoded(target)}`);
}

/** The route's address for a picture file: each step of the path percent-encoded. */
export function localImageUrl(path: string): string {
  return LOCAL_IMAGE_ROUTE + path.split("/").map(encodeURIComponent).join("/");
}

/**
 * Where the picture of an image address is loaded from, or null when it is
 * not to be loaded (a web picture while remote pictures are off, an address
 * the page cannot show). A document without a file keeps an absolute
 * address as written: the built-in sample's pictures are the app's own.
 */
export function imageSource(address: string, documentPath: string | null, remoteAllowed: boolean): string | null {
  const trimmed = address.trim();
  if (webAddress.test(trimmed)) return remoteAllowed ? trimmed : null;
  if (/^data:image\//i.test(trimmed)) return trimmed;
  if (documentPath === null) return trimmed.startsWith("/") || !anyScheme.test(trimmed) ? trimmed : null;
  const path = localPathOf(trimmed, documentPath);
  return path === null ? null : localImageUrl(path);
}

export type LinkTarget =
  | { kind: "web"; url: string }
  | { kind: "document"; path: string; anchor: string | null }
  | { kind: "anchor"; anchor: string };

const markdownFile = /\.(md|markdown|mdown|mkd)$/i;

/** What following a link's address does, or null when the editor cannot follow it. */
export function linkTarget(address: string, documentPath: string | null): LinkTarget | null {
  const trimmed = address.trim();
  if (/^(https?:\/\/|mailto:)/i.test(trimmed)) return { kind: "web", url: trimmed };
  const { target, fragment } = splitFragment(trimmed);
  if (target === "") return fragment ? { kind: "anchor", anchor: fragment } : null;
  const path = localPathOf(trimmed, documentPath);
  if (path === null || !markdownFile.test(path)) return null;
  return { kind: "document", path, anchor: fragment || null };
}

/**
 * The anchor a heading is reached by, as web Markdown renderers make it:
 * lower case, every character but letters, digits, marks, blanks, "-" and
 * "_" dropped, blanks turned into "-". Japanese text stays as it is.
 */
export function headingSlug(text: string): string {
  return text
    .toLowerCase()
    .replace(/[^\p{L}\p{M}\p{N}\p{Pc} -]/gu, "")
    .replace(/ /g, "-");
}

/**
 * The index of the heading an anchor names among `headings` (their texts in
 * document order), or -1. Repeated slugs are told apart by "-1", "-2", … in
 * order, as the renderers number them.
 */
export function headingForAnchor(headings: readonly string[], anchor: string): number {
  const wanted = anchor.toLowerCase();
  const seen = new Map<string, number>();
  for (let i = 0; i < headings.length; i++) {
    const slug = headingSlug(headings[i]);
    const count = seen.get(slug) ?? 0;
    seen.set(slug, count + 1);
    if ((count === 0 ? slug : `${slug}-${count}`) === wanted) return i;
  }
  return -1;
}
