// Page-side helpers for the document tests: the tab bar, the title, the
// stores and the editor, read through the program's automation hooks; keys
// go through real WebDriver input.
import { By, Key } from "selenium-webdriver";
import type { App } from "./harness";
import { editorSnapshot, inPage } from "./editor_page";

export interface TabView {
  name: string;
  active: boolean;
}

export function tabs(app: App): Promise<TabView[]> {
  return app.driver.executeScript<TabView[]>(
    `return [...document.querySelectorAll(".tabbar .tab")].map((t) => ({
       name: t.querySelector(".tab-name").textContent,
       active: t.classList.contains("active"),
     }));`,
  );
}

export function pageTitle(app: App): Promise<string> {
  return app.driver.executeScript<string>("return document.title;");
}

export function workspaceRoot(app: App): Promise<string | null> {
  return app.driver.executeScript<string | null>(
    "const ws = window.veloraStores.layout.getState().workspace; return ws && ws.rootPath;",
  );
}

export async function waitUntil(app: App, script: string, message: string, timeoutMs = 10_000): Promise<void> {
  await app.driver.wait(() => app.driver.executeScript<boolean>(script), timeoutMs, message);
}

export async function waitForTabCount(app: App, count: number): Promise<void> {
  await waitUntil(app, `return document.querySelectorAll(".tabbar .tab").length === ${count};`, `never ${count} tabs`);
}

// Focuses the editor with the caret at the end of the text.
export async function caretToEnd(app: App): Promise<void> {
  await inPage(app, "const v = window.veloraEditor; v.focus(); v.dispatch({ selection: { anchor: v.state.doc.length } });");
}

export async function typeKeys(app: App, ...keys: string[]): Promise<void> {
  await app.driver.actions().sendKeys(...keys).perform();
}

export async function pressCtrl(app: App, key: string, shift = false): Promise<void> {
  let actions = app.driver.actions().keyDown(Key.CONTROL);
  if (shift) actions = actions.keyDown(Key.SHIFT);
  actions = actions.sendKeys(key);
  if (shift) actions = actions.keyUp(Key.SHIFT);
  await actions.keyUp(Key.CONTROL).perform();
}

export async function editorText(app: App): Promise<string> {
  return (await editorSnapshot(app)).doc;
}

// The one dialog box on screen, its title and its buttons.
// A dialog's accessible name: its own label, or the element it points to.
const DIALOG_NAME = `const dialogName = (d) => d.getAttribute("aria-label")
  ?? document.getElementById(d.getAttribute("aria-labelledby"))?.textContent ?? "";`;

export async function dialog(app: App): Promise<{ title: string; message: string; buttons: string[] } | null> {
  return app.driver.executeScript(
    `${DIALOG_NAME}
     const d = document.querySelector(".dialog-overlay [role=dialog]");
     if (!d) return null;
     return {
       title: dialogName(d),
       message: (d.querySelector(".dialog-message") || {}).textContent || "",
       buttons: [...d.querySelectorAll(".dialog-actions button")].map((b) => b.textContent),
     };`,
  );
}

export async function waitForDialog(app: App, title: string): Promise<void> {
  await waitUntil(
    app,
    `${DIALOG_NAME}
     const d = document.querySelector(".dialog-overlay [role=dialog]");
     return !!d && dialogName(d) === ${JSON.stringify(title)};`,
    `the dialog ${title} never appeared`,
  );
}

export async function clickDialogButton(app: App, label: string): Promise<void> {
  await app.driver.findElement(By.xpath(`//div[@role="dialog"]//button[normalize-space(.)="${label}"]`)).click();
}

export async function clickTreeFile(app: App, name: string): Promise<void> {
  await app.driver
    .findElement(By.xpath(`//div[contains(@class,"file-tree-row") and .//span[normalize-space(.)="${name}"]]`))
    .click();
}

export async function clickTab(app: App, name: string): Promise<void> {
  await app.driver
    .findElement(By.xpath(`//div[contains(@class,"tabbar")]//button[@class="tab-label" and contains(., "${name}")]`))
    .click();
}
