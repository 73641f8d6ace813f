// Where a picture pasted into the editor goes: beside the active document.
import { keepPastedPicture } from "../../documents/actions/pasted_picture_actions";
import type { EditorViewRef } from "../../documents/tabs/editor_view_ref";
import { setImagePasteTarget } from "../../editor/image_paste";

export function bindImagePaste(view: EditorViewRef): () => void {
  return setImagePasteTarget({ keepPicture: (picture) => keepPastedPicture(picture, view) });
}
