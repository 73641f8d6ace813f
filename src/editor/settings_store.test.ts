// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { SETTINGS_STORAGE_KEY, createSettingsStore, defaultSettings, sidebarWidthLimits } from "./settings_store";

const stored = () => JSON.parse(localStorage.getItem(SETTINGS_STORAGE_KEY) ?? "null");
const store = (record: unknown) => localStorage.setItem(SETTINGS_STORAGE_KEY, JSON.stringify(record));

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe("setters", () => {
  it.each([
    [10.26, 10.5],
    [10.25, 10.5],
    [10.24, 10],
    [7, 8],
    [30, 18],
    [12, 12],
  ])("setBodyFontPt(%s) stores %s", (given, expected) => {
    const s = createSettingsStore();
    s.getState().setBodyFontPt(given);
    expect(s.getState().bodyFontPt).toBe(expected);
  });

  it.each([
    [159.4, 160],
    [600, 520],
    [300.5, 301],
    [300.49, 300],
  ])("setSidebarWidthPx(%s) stores %s", (given, expected) => {
    const s = createSettingsStore();
    s.getState().setSidebarWidthPx(given);
    expect(s.getState().sidebarWidthPx).toBe(expected);
  });

  it("keeps a known font id and turns an unknown one into default", () => {
    const s = createSettingsStore();
    s.getState().setFontId("meiryo");
    expect(s.getState().fontId).toBe("meiryo");
    s.getState().setFontId("comic-sans");
    expect(s.getState().fontId).toBe("default");
  });

  it("announces the sidebar width limits", () => {
    expect(sidebarWidthLimits).toEqual({ min: 160, max: 520 });
  });
});

describe("stored record", () => {
  it("starts from the defaults without a record or with broken JSON, and writes nothing until a change", () => {
    expect(createSettingsStore().getState()).toMatchObject(defaultSettings);
    expect(stored()).toBeNull();
    localStorage.setItem(SETTINGS_STORAGE_KEY, "{not json");
    const s = createSettingsStore();
    expect(s.getState()).toMatchObject(defaultSettings);
    expect(localStorage.getItem(SETTINGS_STORAGE_KEY)).toBe("{not json");
    s.getState().setShowMarkdownMarks(true);
    expect(stored()).toEqual({ state: { ...defaultSettings, showMarkdownMarks: true }, version: 1 });
  });

  it("writes the whole record, and only the seven settings, after every change", () => {
    const s = createSettingsStore();
    s.getState().setLeftSidebarOpen(false);
    expect(stored()).toEqual({ state: { ...defaultSettings, leftSidebarOpen: false }, version: 1 });
  });

  const oldRecord = { bodyFontPt: 13, showMarkdownMarks: true, sidebarWidthPx: 900 };

  it.each([
    [0, false],
    [2, true],
  ])("migrates a version %s record and writes it back at once as version 1", (version, marks) => {
    store({ state: oldRecord, version });
    const s = createSettingsStore();
    const expected = { ...defaultSettings, ...oldRecord, showMarkdownMarks: marks };
    expect(s.getState()).toMatchObject(expected);
    expect(stored()).toEqual({ state: expected, version: 1 });
  });

  it("loads a version 1 record unclamped and leaves it alone until the next change", () => {
    const text = JSON.stringify({ state: { ...oldRecord, fontId: "nope" }, version: 1 });
    localStorage.setItem(SETTINGS_STORAGE_KEY, text);
    const s = createSettingsStore();
    expect(s.getState()).toMatchObject({ bodyFontPt: 13, showMarkdownMarks: true, sidebarWidthPx: 900, fontId: "nope" });
    expect(s.getState().highlightActiveLine).toBe(true);
    // A setting added after the record was written takes its default.
    expect(s.getState().loadRemoteImages).toBe(true);
    expect(localStorage.getItem(SETTINGS_STORAGE_KEY)).toBe(text);
    s.getState().setRightSidebarOpen(false);
    expect(stored().state).toMatchObject({ sidebarWidthPx: 900, rightSidebarOpen: false });
  });

  it("ignores stored members that are not settings", () => {
    store({ state: { setBodyFontPt: 1, bodyFontPt: 9 }, version: 1 });
    const s = createSettingsStore();
    s.getState().setBodyFontPt(12);
    expect(s.getState().bodyFontPt).toBe(12);
  });
});

describe("without persistent storage", () => {
  it("works from the defaults and still takes changes", () => {
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("denied", "SecurityError");
    });
    const s = createSettingsStore();
    expect(s.getState()).toMatchObject(defaultSettings);
    s.getState().setBodyFontPt(14);
    expect(s.getState().bodyFontPt).toBe(14);
  });
});
