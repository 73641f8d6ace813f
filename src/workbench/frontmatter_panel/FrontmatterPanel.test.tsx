// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CompletionStore } from "../../documents/actions/completion_store";
import type { KnowledgeFrontmatter } from "../../documents/frontmatter/frontmatter_types";
import { EMPTY_DOCUMENT } from "../../documents/tabs/document_snapshot";
import { DocumentStore } from "../../documents/tabs/document_store";
import { knowledge } from "../../documents/testing/records";
import { FrontmatterPanel } from "./FrontmatterPanel";

beforeEach(() => {
  DocumentStore.setState({ ...EMPTY_DOCUMENT, path: "/n/a.md" });
  CompletionStore.setState({ categories: [], products: [], tags: [] });
});
afterEach(cleanup);

function show(fields: Partial<KnowledgeFrontmatter> = {}) {
  DocumentStore.setState({ frontmatter: knowledge(fields) });
  const onTabToBody = vi.fn();
  const result = render(<FrontmatterPanel onTabToBody={onTabToBody} />);
  return { onTabToBody, ...result };
}

const current = () => DocumentStore.getState().frontmatter as KnowledgeFrontmatter;
const bar = () => document.querySelector(".fm-bar") as HTMLButtonElement;

describe("FrontmatterPanel visibility", () => {
  it.each([
    ["no frontmatter", null],
    ["generic frontmatter", { kind: "generic" as const, raw: new Map() }],
  ])("shows nothing for %s", (_name, frontmatter) => {
    DocumentStore.setState({ frontmatter });
    const { container } = render(<FrontmatterPanel onTabToBody={() => {}} />);
    expect(container.innerHTML).toBe("");
  });
});

describe("FrontmatterPanel bar", () => {
  it.each([
    ["", "（タイトル未入力）"],
    ["   ", "   "],
    ["手順書", "手順書"],
  ])("titles %j as %j", (title, shown) => {
    show({ title });
    expect(document.querySelector(".fm-bar-title")?.textContent).toBe(shown);
  });

  it("summarises the first three tags only while collapsed", () => {
    show({ tags: ["a", "b", "c", "d"] });
    expect(bar().getAttribute("aria-expanded")).toBe("true");
    expect(document.querySelector(".fm-bar-tags")).toBeNull();
    fireEvent.click(bar());
    expect(bar().getAttribute("aria-expanded")).toBe("false");
    expect(document.querySelector(".fm-bar-tags")?.textContent).toBe("tags: a, b, c");
    expect(document.querySelector(".fm-grid")).toBeNull();
    fireEvent.click(bar());
    expect(document.querySelector(".fm-bar-tags")).toBeNull();
  });

  it("shows no summary without tags", () => {
    show({ tags: [] });
    fireEvent.click(bar());
    expect(document.querySelector(".fm-bar-tags")).toBeNull();
  });

  it("stays collapsed when another knowledge document is loaded", () => {
    show();
    fireEvent.click(bar());
    act(() => DocumentStore.setState({ frontmatter: null }));
    act(() => DocumentStore.setState({ frontmatter: knowledge({ title: "別" }) }));
    expect(bar().getAttribute("aria-expanded")).toBe("false");
  });
});

describe("FrontmatterPanel form", () => {
  it("shows labels, read-only values and field set-up", () => {
    show({ id: "abc", createdAt: "2024-01-01T00:00:00Z", updatedAt: "2024-02-02T00:00:00Z" });
    const labels = Array.from(document.querySelectorAll(".fm-label")).map((l) => l.textContent);
    expect(labels).toEqual(["ID", "タイトル", "カテゴリ", "製品", "タグ", "由来", "作成", "更新"]);
    const readonly = Array.from(document.querySelectorAll(".fm-readonly")).map((r) => [r.textContent, r.className]);
    expect(readonly).toEqual([
      ["abc", "fm-readonly"],
      ["2024-01-01T00:00:00Z", "fm-readonly fm-meta"],
      ["2024-02-02T00:00:00Z", "fm-readonly fm-meta"],
    ]);
    expect((screen.getByLabelText("タイトル") as HTMLInputElement).placeholder).toBe("短い見出しを入力");
    expect(screen.getByLabelText("カテゴリ").id).toBe("fm-category");
    expect(screen.getByLabelText("由来").id).toBe("fm-source");
    expect((screen.getByRole("textbox", { name: "製品" }) as HTMLInputElement).placeholder).toBe("製品を追加");
  });

  it.each([
    ["タイトル", "title", " 新しい題 "],
    ["カテゴリ", "category", "運用"],
    ["由来", "source", "https://example.com/x"],
  ] as const)("writes %s as typed into a copy with only %s replaced", (label, field, value) => {
    show({ tags: ["t"] });
    const before = current();
    fireEvent.change(screen.getByLabelText(label), { target: { value } });
    expect(current()).toEqual({ ...before, [field]: value });
    expect(current()).not.toBe(before);
    expect(DocumentStore.getState().fmDirty).toBe(true);
  });

  it("edits products and tags as chips", () => {
    show({ products: ["A"], tags: ["x", "y"] });
    const products = screen.getByRole("textbox", { name: "製品" });
    fireEvent.change(products, { target: { value: "B" } });
    fireEvent.keyDown(products, { key: "Enter" });
    expect(current().products).toEqual(["A", "B"]);
    fireEvent.click(screen.getByRole("button", { name: "x を削除" }));
    expect(current().tags).toEqual(["y"]);
    expect(current().products).toEqual(["A", "B"]);
  });

  it("offers the suggestion lists from the completion store", () => {
    CompletionStore.setState({ categories: ["運用", "設計"], tags: ["t1"] });
    show();
    const category = screen.getByLabelText("カテゴリ");
    const options = document.getElementById(category.getAttribute("list")!)!.querySelectorAll("option");
    expect(Array.from(options).map((o) => o.getAttribute("value"))).toEqual(["運用", "設計"]);
    expect(screen.getByRole("textbox", { name: "製品" }).hasAttribute("list")).toBe(false);
    expect(screen.getByRole("combobox", { name: "タグ" }).getAttribute("list")).toBeTruthy();
  });

  it.each([
    { keys: { key: "Tab" }, toBody: true },
    { keys: { key: "Tab", shiftKey: true }, toBody: false },
    { keys: { key: "Tab", isComposing: true }, toBody: false },
    { keys: { key: "Enter" }, toBody: false },
  ])("hands the focus to the text on $keys from the source field: $toBody", ({ keys, toBody }) => {
    const { onTabToBody } = show();
    const notPrevented = fireEvent.keyDown(screen.getByLabelText("由来"), keys);
    expect(onTabToBody).toHaveBeenCalledTimes(toBody ? 1 : 0);
    expect(notPrevented).toBe(!toBody);
  });
});
