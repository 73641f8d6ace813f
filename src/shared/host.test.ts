import { afterEach, describe, expect, it, vi } from "vitest";
import { invoke, type ReadFileResult, setHostTransport } from "./host";

afterEach(() => {
  setHostTransport(null);
  vi.unstubAllGlobals();
});

const stamp = { size: 12, mtimeNs: "1", dev: "2", ino: "3" };
const text = "# 見出し\n本文\u0000と😀\r\n";

function answering(answer: unknown): void {
  setHostTransport(() => Promise.resolve(answer));
}

describe("invoke", () => {
  it("fills a content handed off by address, so callers see the record a short content makes", async () => {
    const fetched: string[] = [];
    vi.stubGlobal("fetch", (url: string) => {
      fetched.push(url);
      return Promise.resolve(new Response(text, { headers: { "Content-Type": "text/plain; charset=utf-8" } }));
    });
    answering({ content: null, encoding: "utf-8", eol: "lf", stamp, contentUrl: "velora://app/handoff/abc" });
    const handedOff = await invoke<ReadFileResult>("read_file", { path: "/a.md" });
    answering({ content: text, encoding: "utf-8", eol: "lf", stamp });
    const inline = await invoke<ReadFileResult>("read_file", { path: "/a.md" });

    expect(fetched).toEqual(["velora://app/handoff/abc"]);
    expect(handedOff).toStrictEqual(inline);
    expect(Object.keys(handedOff)).not.toContain("contentUrl");
  });

  it.each([
    ["the host no longer holds the text", () => Promise.resolve(new Response("not found", { status: 404 }))],
    ["the fetch itself fails", () => Promise.reject(new TypeError("Load failed"))],
  ])("fails the call when %s, never answering an empty content", async (_case, fetch) => {
    vi.stubGlobal("fetch", fetch);
    answering({ content: null, encoding: "utf-8", eol: "lf", contentUrl: "velora://app/handoff/abc" });
    await expect(invoke("read_file", { path: "/a.md" })).rejects.toMatch(/^ファイルの内容を受け取れませんでした/);
  });

  it("passes other answers through untouched", async () => {
    const fetch = vi.fn();
    vi.stubGlobal("fetch", fetch);
    for (const answer of [null, 3, "text", [1], { content: "short" }]) {
      answering(answer);
      expect(await invoke("any")).toStrictEqual(answer);
    }
    expect(fetch).not.toHaveBeenCalled();
  });
});
