import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { INFO_NOTICE_MS, NoticeStore, showError, showInfo } from "./notice_store";

const texts = () => NoticeStore.getState().notices.map((n) => n.text);

beforeEach(() => {
  vi.useFakeTimers();
  NoticeStore.getState().clear();
});
afterEach(() => vi.useRealTimers());

describe("notices", () => {
  it("information leaves by itself; an error and a notice with a button stay until dismissed", () => {
    showInfo("情報");
    const error = showError("失敗");
    showInfo("復元", { label: "破棄", run: () => undefined });
    vi.advanceTimersByTime(INFO_NOTICE_MS - 1);
    expect(texts()).toEqual(["情報", "失敗", "復元"]);
    vi.advanceTimersByTime(1);
    expect(texts()).toEqual(["失敗", "復元"]);
    NoticeStore.getState().dismiss(error);
    expect(texts()).toEqual(["復元"]);
  });
});
