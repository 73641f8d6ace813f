import { afterEach, describe, expect, test } from "vitest";
import { launchApp, quitAll } from "./harness";

afterEach(quitAll);

describe("host", () => {
  test("smoke", async () => {
    const app = await launchApp();
    const rect = await app.driver.manage().window().getRect();
    console.log(rect, await app.driver.getTitle(), await app.driver.executeScript("return location.href"));
    console.log(await app.invoke("read_file", { path: "/nonexistent/x.md" }));
    console.log(await app.invoke("plugin:dialog|message", {}));
    await app.driver.executeScript("console.error('hello from page', {a: 1}); console.warn('warned')");
    await app.waitForLog("[page error] hello from page");
    await app.screenshot("smoke");
    console.log(app.log());
  });
});
