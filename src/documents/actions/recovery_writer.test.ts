// @vitest-environment jsdom
import { Text } from "@codemirror/state";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { workingBodyOf } from "../tabs/live_working_body";
import { TabStore } from "../tabs/tab_store";
import { installFakeHost, type FakeHost } from "../testing/fake_host";
import { resetStores } from "../testing/reset_stores";
import { createTestEditor, type TestEditor } from "../testing/test_editor";
import { newPlainDocument } from "./new_documents";
import { openPath } from "./open_actions";
import { bindRecoveryWriter, RECOVERY_DELAY_MS } from "./recovery_writer";
import { save } from "./save_actions";

let host: FakeHost;
let editor: TestEditor;
let unbind: () => void;
const name = () => `recovery/${TabStore.getState().activeTabId}.json`;

async function pause(ms: number) {
  await vi.advanceTimersByTimeAsync(ms);
}

beforeEach(async () => {
  resetStores();
  vi.useFakeTimers();
  host = installFakeHost().addFile("/n/a.md", "a\n");
  editor = createTestEditor();
  await openPath("/n/a.md", editor.ref);
  unbind = bindRecoveryWriter();
});
afterEach(() => {
  unbind();
  editor.destroy();
  vi.useRealTimers();
});

describe("the recovery copies", () => {
  it("are written once the typing pauses, never per keystroke", async () => {
    for (const key of "hello") {
      editor.type(key);
      await pause(RECOVERY_DELAY_MS / 4);
    }
    expect(host.callsOf("write_state")).toEqual([]);
    await pause(RECOVERY_DELAY_MS);
    expect(host.callsOf("write_state")).toHaveLength(1);
    expect(JSON.parse(host.state.get(name())!)).toMatchObject({ path: "/n/a.md", text: "a\nhello" });
    await pause(RECOVERY_DELAY_MS * 2);
    expect(host.callsOf("write_state")).toHaveLength(1);
  });

  it("go at once when the tab is saved, and come back with the next edit", async () => {
    editor.type("x");
    await pause(RECOVERY_DELAY_MS);
    const copy = name();
    await save(editor.ref);
    expect(host.state.has(copy)).toBe(false);
    editor.type("y");
    await pause(RECOVERY_DELAY_MS);
    expect(JSON.parse(host.state.get(copy)!).text).toBe("a\nxy");
  });

  it("go when the edits are undone by hand, and cover new documents", async () => {
    editor.type("x");
    await pause(RECOVERY_DELAY_MS);
    const copy = name();
    editor.deleteLast(1);
    await pause(RECOVERY_DELAY_MS);
    expect(host.state.has(copy)).toBe(false);

    await newPlainDocument(editor.ref);
    editor.type("メモ");
    await pause(RECOVERY_DELAY_MS);
    expect(JSON.parse(host.state.get(name())!)).toMatchObject({ path: null, isNew: true, text: "メモ" });
  });

  it("leave a copy whose tab is unchanged as it is, without making its text into a string again", async () => {
    editor.type("x");
    await pause(RECOVERY_DELAY_MS);
    const first = name();
    host.addFile("/n/b.md", "b\n");
    await openPath("/n/b.md", editor.ref);
    const unchanged = workingBodyOf(TabStore.getState().openTabs[0]);
    const toString = vi.spyOn(Text.prototype, "toString");
    editor.type("y");
    await pause(RECOVERY_DELAY_MS);
    expect(host.callsOf("write_state").map((args) => args.name)).toEqual([first, name()]);
    expect(toString.mock.contexts).not.toContain(unchanged);
    toString.mockRestore();
  });
});
