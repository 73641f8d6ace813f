// Page-side helpers for the editor's end-to-end tests: small scripts run in
// the real web view through WebDriver, reaching the editor and the stores
// through the program's automation hooks.
import { By, type WebElement } from "selenium-webdriver";
import type { App } from "./harness";

// Resolves after the next painted frame (two animation frames).
export const NEXT_FRAME = "await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));";

// Runs an async function body in the page; `done` receives its result.
export function inPage<T>(app: App, body: string, ...args: unknown[]): Promise<T> {
  const script = `
    const done = arguments[arguments.length - 1];
    const args = Array.prototype.slice.call(arguments, 0, -1);
    (async () => { ${body} })().then(done, (e) => done({ pageError: String(e && e.stack || e) }));`;
  return app.driver.executeAsyncScript<T>(script, ...args);
}

export interface EditorSnapshot {
  doc: string;
  head: number;
  anchor: number;
  focused: boolean;
}

export function editorSnapshot(app: App): Promise<EditorSnapshot> {
  return inPage(
    app,
    `${NEXT_FRAME}
     const v = window.veloraEditor;
     const { head, anchor } = v.state.selection.main;
     return { doc: v.state.doc.toString(), head, anchor, focused: v.hasFocus };`,
  );
}

// Waits until the editor view exists and has drawn its first lines.
export async function waitForEditor(app: App): Promise<void> {
  await app.driver.wait(
    // Editable: the empty stand-in the editor holds during the start-up
    // restore has been replaced by what the window shows.
    () =>
      app.driver.executeScript<boolean>(
        "return !!window.veloraEditor && !!document.querySelector('.cm-content[contenteditable=\"true\"] .cm-line');",
      ),
    20_000,
    "the editor never appeared",
  );
}

// Scrolls the first occurrence of `text` in the document to the middle of
// the editor and waits until it is drawn there. The scroll effect comes from
// the view's own class (`v.constructor`, the EditorView): the shipped page
// exposes the view, not the editor's modules.
export async function scrollToText(app: App, text: string): Promise<void> {
  await inPage(
    app,
    `const v = window.veloraEditor;
     const pos = v.state.doc.toString().indexOf(args[0]);
     v.dispatch({ effects: v.constructor.scrollIntoView(pos, { y: "center" }) });
     ${NEXT_FRAME} ${NEXT_FRAME}`,
    text,
  );
}

// The drawn line holding the first occurrence of `text` in the document,
// scrolled into view.
export async function lineElement(app: App, text: string): Promise<WebElement> {
  await scrollToText(app, text);
  return app.driver.executeScript<WebElement>(
    `const v = window.veloraEditor;
     const { node } = v.domAtPos(v.state.doc.toString().indexOf(arguments[0]));
     const el = node.nodeType === 1 ? node : node.parentElement;
     return el.closest(".cm-line");`,
    text,
  );
}

export async function lineText(app: App, text: string): Promise<string> {
  return (await lineElement(app, text)).getText();
}

export function byCss(css: string): By {
  return By.css(css);
}
