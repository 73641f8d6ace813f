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
    () => app.driver.executeScript<boolean>("return !!window.veloraEditor && !!document.querySelector('.cm-line');"),
    20_000,
    "the editor never appeared",
  );
}

// The drawn line holding the first occurrence of `text` in the document.
export function lineElement(app: App, text: string): Promise<WebElement> {
  return app.driver.executeScript<WebElement>(
    `const v = window.veloraEditor;
     const pos = v.state.doc.toString().indexOf(arguments[0]);
     if (pos < 0) return null;
     v.dispatch({ effects: window.veloraBench.EditorView.scrollIntoView(pos, { y: "center" }) });
     const { node } = v.domAtPos(pos);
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
