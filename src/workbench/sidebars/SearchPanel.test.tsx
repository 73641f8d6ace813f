// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeHost, type FakeHost } from "../../documents/testing/fake_host";
import { resetStores } from "../../documents/testing/reset_stores";
import { LayoutStore } from "../layout_store";
import { bindSearchResults } from "../search/workspace_search_actions";
import { WorkspaceSearchStore } from "../search/workspace_search_store";
import { SearchPanel } from "./SearchPanel";

const INITIAL = WorkspaceSearchStore.getState();
let host: FakeHost;
let unbind: () => void;

beforeEach(() => {
  resetStores();
  WorkspaceSearchStore.setState(INITIAL, true);
  host = installFakeHost().addFile("/ws/a.md", "one\nthe Needle here\n").addFile("/ws/sub/b.md", "needle");
  unbind = bindSearchResults();
});
afterEach(() => {
  unbind();
  cleanup();
});

function openWorkspace() {
  act(() => LayoutStore.setState({ workspace: { rootPath: "/ws", fileTree: { name: "ws", path: "/ws", kind: "directory" }, loadedAt: 0 } }));
}

const field = () => screen.getByRole("searchbox", { name: "検索する文字列" });

describe("SearchPanel", () => {
  it("says in Japanese that a folder must be open first", () => {
    render(<SearchPanel onOpenMatch={vi.fn()} />);
    expect(screen.getByText("フォルダを開くと、その中のファイルを検索できます。")).toBeTruthy();
  });

  it("Enter during a composition searches nothing; Enter after it shows the matches by file", async () => {
    openWorkspace();
    const onOpenMatch = vi.fn();
    render(<SearchPanel onOpenMatch={onOpenMatch} />);
    fireEvent.change(field(), { target: { value: "needle" } });
    fireEvent.keyDown(field(), { key: "Enter", isComposing: true });
    fireEvent.keyDown(field(), { key: "Enter", keyCode: 229 });
    expect(host.callsOf("search_workspace")).toEqual([]);

    fireEvent.keyDown(field(), { key: "Enter" });
    await screen.findByText("2 件（2 ファイル）");
    expect([...document.querySelectorAll(".search-result-file-name")].map((e) => e.textContent)).toEqual([
      "a.md",
      "sub/b.md",
    ]);
    expect([...document.querySelectorAll(".search-result-mark")].map((e) => e.textContent)).toEqual(["Needle", "needle"]);

    fireEvent.click(screen.getAllByRole("button", { name: /the Needle here/ })[0]);
    expect(onOpenMatch).toHaveBeenCalledWith(expect.objectContaining({ path: "/ws/a.md", line: 2, column: 4 }));
  });

  it("shows the cancel button while the host searches and 中止しました after it", async () => {
    openWorkspace();
    render(<SearchPanel onOpenMatch={vi.fn()} />);
    fireEvent.change(field(), { target: { value: "needle" } });
    fireEvent.keyDown(field(), { key: "Enter" });
    fireEvent.click(screen.getByRole("button", { name: "中止" }));
    await screen.findByText(/^中止しました/);
    expect(screen.queryByRole("button", { name: "中止" })).toBeNull();
  });

  it("a bad regular expression shows the host's error", async () => {
    openWorkspace();
    render(<SearchPanel onOpenMatch={vi.fn()} />);
    fireEvent.click(screen.getByRole("checkbox", { name: "正規表現" }));
    fireEvent.change(field(), { target: { value: "(" } });
    fireEvent.keyDown(field(), { key: "Enter" });
    expect((await screen.findByRole("status")).textContent).toMatch(/^検索できません: io error: invalid regular expression/);
  });
});
