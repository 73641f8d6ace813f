// Keeps a picture pasted into the active document as a PNG file in the
// "assets" folder beside it (the host picks the name and writes the file).
// A document that was never saved has no folder yet: it is saved first, in
// the save-as dialog; without it nothing is kept and a notice says why.
import { invoke } from "../../shared/host";
import { showError, showInfo } from "../../shared/notice_store";
import { DocumentStore } from "../tabs/document_store";
import type { EditorViewRef } from "../tabs/editor_view_ref";
import { saveAs } from "./save_actions";

export const SAVE_BEFORE_PASTE_NOTICE = "画像を貼り付けるには、先に文書を保存してください。";
export const PICTURE_NOT_KEPT_NOTICE = "画像を保存できませんでした";

interface KeptPicture {
  relativePath: string;
}

// The picture's bytes as PNG: the clipboard usually hands over PNG already;
// anything else the web view can draw is drawn once and taken as PNG.
async function asPng(picture: Blob): Promise<Blob> {
  if (picture.type === "image/png") return picture;
  const bitmap = await createImageBitmap(picture);
  const canvas = document.createElement("canvas");
  canvas.width = bitmap.width;
  canvas.height = bitmap.height;
  canvas.getContext("2d")?.drawImage(bitmap, 0, 0);
  bitmap.close();
  return new Promise((resolve, reject) =>
    canvas.toBlob((png) => (png ? resolve(png) : reject("the picture could not be drawn")), "image/png"),
  );
}

function base64Of(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const url = String(reader.result);
      resolve(url.slice(url.indexOf(",") + 1));
    };
    reader.onerror = () => reject(reader.error?.message ?? "the picture could not be read");
    reader.readAsDataURL(blob);
  });
}

// The document's path, saving a new document first; null when the user
// cancelled the save.
async function savedDocumentPath(view: EditorViewRef): Promise<string | null> {
  const path = DocumentStore.getState().path;
  if (path !== null) return path;
  const saved = await saveAs(view);
  return saved.status === "saved" ? DocumentStore.getState().path : null;
}

/** The picture's address relative to the document's folder, or null when nothing was kept. */
export async function keepPastedPicture(picture: Blob, view: EditorViewRef): Promise<string | null> {
  try {
    const documentPath = await savedDocumentPath(view);
    if (documentPath === null) {
      showInfo(SAVE_BEFORE_PASTE_NOTICE);
      return null;
    }
    const pngBase64 = await base64Of(await asPng(picture));
    const kept = await invoke<KeptPicture>("save_pasted_image", { documentPath, pngBase64 });
    return kept.relativePath;
  } catch (error) {
    showError(`${PICTURE_NOT_KEPT_NOTICE}: ${String(error)}`);
    return null;
  }
}
