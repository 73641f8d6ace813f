// Pasting a picture: when the clipboard holds a picture and no text, the
// window keeps it as a file beside the document and the editor writes a
// Markdown image pointing at it, where the caret was, as one undoable change.
// Text pastes go on as before.
import { isolateHistory } from "@codemirror/commands";
import { StateField } from "@codemirror/state";
import { EditorView } from "@codemirror/view";

/** What the window does with a pasted picture. */
export interface ImagePasteTarget {
  /**
   * Keeps the picture beside the shown document (saving a new document
   * first) and answers its address relative to the document's folder, or
   * null when nothing was kept (the user cancelled; the window says why).
   */
  keepPicture(picture: Blob): Promise<string | null>;
}

let target: ImagePasteTarget | null = null;

/** Installs the window's target; the returned function removes it. */
export function setImagePasteTarget(next: ImagePasteTarget): () => void {
  target = next;
  return () => {
    if (target === next) target = null;
  };
}

/**
 * The picture a paste carries, or null when the paste is text (or nothing
 * the editor knows): a picture counts only when no text comes with it, so a
 * copy from a web page or an office program still pastes its text.
 */
export function pastedPicture(data: DataTransfer | null): File | null {
  if (!data || data.getData("text/plain") !== "") return null;
  for (const item of Array.from(data.items ?? [])) {
    if (item.kind !== "file" || !item.type.startsWith("image/")) continue;
    const file = item.getAsFile();
    if (file) return file;
  }
  return Array.from(data.files ?? []).find((file) => file.type.startsWith("image/")) ?? null;
}

/** True for a paste that carries nothing the page can see. */
export function isEmptyPaste(data: DataTransfer | null): boolean {
  return data !== null && (data.types?.length ?? 0) === 0 && (data.files?.length ?? 0) === 0;
}

// WebKitGTK gives the paste event nothing at all when the clipboard holds
// only a picture; the asynchronous clipboard, asked within the same paste,
// may still hand it over.
async function clipboardPicture(): Promise<Blob | null> {
  try {
    for (const item of (await navigator.clipboard?.read?.()) ?? []) {
      const type = item.types.find((t) => t.startsWith("image/"));
      if (type) return await item.getType(type);
    }
  } catch {
    // No clipboard access: the paste stays empty, as it was.
  }
  return null;
}

export function imageMarkdown(address: string): string {
  return `![](${address})`;
}

// One token per editor state and every state that follows it: a tab switch
// shows another state, so an answer arriving after it is not written into
// the wrong document.
const documentToken = StateField.define<object>({
  create: () => ({}),
  update: (token) => token,
});

/** Keeps the picture through the target and writes its image at the caret. */
export async function insertPastedPicture(view: EditorView, picture: Blob, into: ImagePasteTarget): Promise<boolean> {
  const token = view.state.field(documentToken, false);
  const address = await into.keepPicture(picture);
  if (address === null || view.state.field(documentToken, false) !== token) return false;
  const { from, to } = view.state.selection.main;
  const insert = imageMarkdown(address);
  view.dispatch({
    changes: { from, to, insert },
    selection: { anchor: from + insert.length },
    annotations: isolateHistory.of("full"),
    userEvent: "input.paste",
    scrollIntoView: true,
  });
  return true;
}

export const imagePaste = [
  documentToken,
  EditorView.domEventHandlers({
    paste(event, view) {
      // A paste during a composition belongs to the input method.
      if (view.composing || !target) return false;
      const into = target;
      const picture = pastedPicture(event.clipboardData);
      if (picture) {
        event.preventDefault();
        void insertPastedPicture(view, picture, into);
        return true;
      }
      if (!isEmptyPaste(event.clipboardData)) return false;
      event.preventDefault();
      void clipboardPicture().then((found) => found && insertPastedPicture(view, found, into));
      return true;
    },
  }),
];
