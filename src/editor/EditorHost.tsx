// Owns the window's single editor view: creates it once, swaps its state when
// the shown document changes, and destroys it on unmount.
import type { MutableRefObject } from "react";
import { useCallback, useEffect, useRef } from "react";
import { EditorView } from "@codemirror/view";
import type { EditorState, Text } from "@codemirror/state";
import { createEditorState, type EditorChangeListener } from "./create_editor_state";
import { bringSlotsUpToDate } from "./editor_slots";
import { refreshOutline } from "./outline/outline_updates";
import { useEditorSettingsSync } from "./use_editor_settings_sync";

export interface EditorHostProps {
  // Identifies the shown document; only a change of key replaces the text.
  docKey: string;
  // The text of a fresh state, read only when the key changes.
  value: Text | string;
  viewRef: MutableRefObject<EditorView | null>;
  onChange: EditorChangeListener;
  // True while the tab operations put the states into the view themselves.
  tabManaged?: boolean;
  // The window's colour theme is dark.
  dark?: boolean;
}

export function EditorHost({ docKey, value, viewRef, onChange, tabManaged = false, dark = false }: EditorHostProps) {
  const hostRef = useRef<HTMLDivElement | null>(null);
  const shownKey = useRef<string | null>(null);

  // States outlive renders (the tab cache keeps them), so their listener
  // goes through this forwarder to whichever onChange was given last.
  const latestOnChange = useRef(onChange);
  latestOnChange.current = onChange;
  const forward = useCallback((state: EditorState) => latestOnChange.current(state), []);

  useEffect(() => {
    if (!hostRef.current || viewRef.current) return;
    const view = new EditorView({ state: createEditorState(value, forward, { dark }), parent: hostRef.current });
    viewRef.current = view;
    shownKey.current = docKey;
    refreshOutline(view);
    return () => {
      view.destroy();
      if (viewRef.current === view) viewRef.current = null;
      shownKey.current = null;
    };
    // Created once per mount; later keys and values are handled below.
  }, []);

  useEffect(() => {
    const view = viewRef.current;
    if (!view || docKey === shownKey.current) return;
    shownKey.current = docKey;
    if (tabManaged) bringSlotsUpToDate(view, dark);
    else view.setState(createEditorState(value, forward, { dark }));
    refreshOutline(view);
  }, [docKey, value, viewRef, tabManaged, forward, dark]);

  useEditorSettingsSync(viewRef, dark);

  return <div className="editor-host" ref={hostRef} />;
}
