import type { Extension } from "@codemirror/state";
import { codeDecorations } from "./code";
import { emphasisDecorations } from "./emphasis";
import { headingDecorations } from "./headings";
import { imagePreviewDecorations } from "./image_previews";
import { linkFollowing } from "./link_following";
import { linkDecorations } from "./links";
import { listDecorations } from "./lists";
import { quoteDecorations } from "./quotes";
import { ruleDecorations } from "./rules";
import { tableDecorations } from "./tables/table_field";

/**
 * Every live-preview layer in drawing order. Each call makes fresh layers,
 * so each editor state gets its own.
 */
export function livePreviewExtensions(): Extension[] {
  return [
    headingDecorations(),
    emphasisDecorations(),
    codeDecorations(),
    linkDecorations(),
    linkFollowing,
    imagePreviewDecorations(),
    listDecorations(),
    quoteDecorations(),
    ruleDecorations(),
    tableDecorations,
  ];
}
