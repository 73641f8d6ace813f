// The hybrid editor in the real program: marks on the caret line, rendered
// tables, task boxes, theme and size settings. Typing through the real input
// method is in editing.test.ts.
import { Key } from "selenium-webdriver";
import { afterEach, beforeEach, describe, expect, test } from "vitest";
import { type App, launchApp, quitAll, sleep } from "./harness";
import { NEXT_FRAME, byCss, editorSnapshot, inPage, lineElement, lineText, scrollToText, waitForEditor } from "./editor_page";

let app: App;

beforeEach(async () => {
  app = await launchApp();
  await waitForEditor(app);
});
afterEach(quitAll);

// The editor may draw the line again between finding it and the click (the
// parse catching up under load replaces line elements), or a picture above
// it may finish loading and push it out of view; the line is then looked up
// and scrolled to afresh.
async function clickText(text: string): Promise<void> {
  for (let attempt = 1; ; attempt++) {
    const line = await lineElement(app, text);
    try {
      await app.driver.actions().move({ origin: line, x: 0, y: 0 }).click().perform();
      return;
    } catch (error) {
      const redrawn = error instanceof Error && /InvalidArgument|StaleElement|ElementNotInteractable/.test(error.name);
      if (!redrawn || attempt === 3) throw error;
    }
  }
}

describe("markup on the caret line", () => {
  test("a heading shows its marks while the caret is on it and hides them when it leaves", async () => {
    await clickText("これは本文のサンプル文章です");
    expect(await lineText(app, "中見出しのサンプル")).toBe("中見出しのサンプル（H2）");

    await clickText("中見出しのサンプル");
    expect(await lineText(app, "中見出しのサンプル")).toBe("## 中見出しのサンプル（H2）");
    const marks = await app.driver.findElements(byCss(".cm-velora-h2 .cm-velora-mark-active"));
    expect(marks).toHaveLength(1);

    // Down twice: over the blank line onto the third-level heading.
    await app.driver.actions().sendKeys(Key.ARROW_DOWN, Key.ARROW_DOWN).perform();
    expect(await lineText(app, "中見出しのサンプル")).toBe("中見出しのサンプル（H2）");
    expect(await lineText(app, "小見出しのサンプル")).toBe("### 小見出しのサンプル（H3）");
  });
});

describe("rendered tables", () => {
  test("a press on a rendered table shows its source with the caret at its start", async () => {
    await clickText("これは本文のサンプル文章です");
    await scrollToText(app, "| 列A");
    const widget = await app.driver.findElement(byCss(".cm-velora-table-widget-wrap"));
    await app.driver.actions().move({ origin: widget }).click().perform();
    const snapshot = await editorSnapshot(app);
    expect(snapshot.head).toBe(snapshot.doc.indexOf("| 列A"));
    expect(snapshot.focused).toBe(true);
    expect(await app.driver.findElements(byCss(".cm-velora-table-widget-wrap"))).toHaveLength(0);
    expect(await lineText(app, "| 列A")).toBe("| 列A | 列B | 列C |");
  });
});

describe("geometry", () => {
  // The editor places clicks by the heights it measured; space drawn outside
  // a line's box (margins) would send clicks below it to the wrong line.
  test("a click under the table, the picture and the rule lands on the line clicked", async () => {
    await clickText("水平線の上下に余白があることを確認します");
    const { doc, head } = await editorSnapshot(app);
    const lineStart = doc.lastIndexOf("\n", head - 1) + 1;
    expect(doc.slice(lineStart).startsWith("水平線の上下に余白があることを確認します")).toBe(true);
  });
});

describe("task boxes", () => {
  test("a click toggles the marker and Ctrl+Z puts it back", async () => {
    await clickText("これは本文のサンプル文章です");
    const before = await editorSnapshot(app);
    const box = (await app.driver.findElements(byCss(".cm-velora-checkbox")))[0];
    await app.driver.executeScript("arguments[0].scrollIntoView({ block: 'center' });", box);
    await box.click();
    const ticked = await editorSnapshot(app);
    expect(ticked.doc).toBe(before.doc.replace("- [ ] 未完了タスク", "- [x] 未完了タスク"));
    expect(ticked.head).toBe(before.head);
    const redrawn = (await app.driver.findElements(byCss(".cm-velora-checkbox")))[0];
    expect(await redrawn.isSelected()).toBe(true);

    await app.driver.actions().keyDown(Key.CONTROL).sendKeys("z").keyUp(Key.CONTROL).perform();
    const undone = await editorSnapshot(app);
    expect(undone.doc).toBe(before.doc);
  });
});

describe("settings in the live view", () => {
  const editorBackground = () =>
    app.driver.executeScript<string>("return getComputedStyle(document.querySelector('.cm-editor')).backgroundColor;");

  test("the theme toggle switches the palette", async () => {
    expect(await editorBackground()).toBe("rgb(255, 255, 255)");
    await app.driver.executeScript("window.veloraStores.layout.getState().toggleTheme();");
    expect(await app.driver.executeScript("return document.documentElement.dataset.theme;")).toBe("dark");
    expect(await editorBackground()).toBe("rgb(30, 34, 40)");
    await app.driver.executeScript("window.veloraStores.layout.getState().toggleTheme();");
    expect(await editorBackground()).toBe("rgb(255, 255, 255)");
  });

  test("a body-size change resizes the text at once", async () => {
    const paragraph = await lineElement(app, "これは本文のサンプル文章です");
    expect(await paragraph.getCssValue("font-size")).toBe("14.67px");
    const size = await app.driver.executeScript<string>(
      `window.veloraStores.settings.getState().setBodyFontPt(16);
       return getComputedStyle(arguments[0]).fontSize;`,
      paragraph,
    );
    expect(size).toBe("21.33px");
  });
});

describe("showcase screenshots", () => {
  // The caret rests at the end of the text, away from every construct, so
  // the pictures show the hybrid view as a reader sees it.
  test("the sample document in light and dark", async () => {
    await app.driver.executeScript("window.veloraEditor.dispatch({ selection: { anchor: window.veloraEditor.state.doc.length } });");
    for (const theme of ["light", "dark"]) {
      if (theme === "dark") await app.driver.executeScript("window.veloraStores.layout.getState().toggleTheme();");
      for (const [part, pos] of [["top", "0"], ["bottom", "v.state.doc.length"]] as const) {
        // Twice: the first scroll measures the lines it passes, the second
        // lands exactly.
        const scroll = `v.dispatch({ effects: v.constructor.scrollIntoView(${pos}, { y: "nearest" }) });`;
        await inPage(app, `const v = window.veloraEditor; ${scroll} ${NEXT_FRAME} ${scroll} ${NEXT_FRAME}`);
        await sleep(300);
        await app.screenshot(`editor-showcase-${theme}-${part}`);
      }
    }
  });
});
