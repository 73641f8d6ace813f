// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ChipInput } from "./ChipInput";

afterEach(cleanup);

// Keeps the list like the panel does, so a sequence of keys can be followed.
function Harness({ initial, onChange }: { initial: string[]; onChange?: (v: string[]) => void }) {
  const [values, setValues] = useState(initial);
  const change = (next: string[]) => {
    onChange?.(next);
    setValues(next);
  };
  return <ChipInput values={values} onChange={change} placeholder="タグを追加" ariaLabel="タグ" />;
}

function setup(initial: string[] = []) {
  const onChange = vi.fn();
  render(<Harness initial={initial} onChange={onChange} />);
  const field = screen.getByRole("textbox", { name: "タグ" }) as HTMLInputElement;
  const chips = () => Array.from(document.querySelectorAll(".chip-label")).map((c) => c.textContent);
  const type = (text: string) => fireEvent.change(field, { target: { value: text } });
  return { field, chips, type, onChange };
}

describe("ChipInput", () => {
  it("commits on Enter and on the comma key, clearing the field", () => {
    const { field, chips, type } = setup();
    type("設計");
    fireEvent.keyDown(field, { key: "Enter" });
    type("  運用\u3000");
    fireEvent.keyDown(field, { key: "," });
    expect(chips()).toEqual(["設計", "運用"]);
    expect(field.value).toBe("");
  });

  it("does not commit the Enter that confirms a conversion, then commits the next one", () => {
    const { field, chips, type, onChange } = setup();
    type("にほんご");
    fireEvent.keyDown(field, { key: "Enter", isComposing: true });
    fireEvent.keyDown(field, { key: "Enter", keyCode: 229 });
    expect(onChange).not.toHaveBeenCalled();
    type("日本語");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(chips()).toEqual(["日本語"]);
  });

  it("adds a duplicate nowhere but still clears the field; blank text stays", () => {
    const { field, chips, type, onChange } = setup(["a"]);
    type("a");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(field.value).toBe("");
    type("  ");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(field.value).toBe("  ");
    expect(onChange).not.toHaveBeenCalled();
    expect(chips()).toEqual(["a"]);
  });

  it("suppresses the focus move of Tab only when there is text to commit", () => {
    const { field, chips, type } = setup();
    type("x");
    expect(fireEvent.keyDown(field, { key: "Tab" })).toBe(false);
    expect(chips()).toEqual(["x"]);
    expect(fireEvent.keyDown(field, { key: "Tab" })).toBe(true);
  });

  it("removes the last chip with Backspace on an empty field only", () => {
    const { field, chips, type } = setup(["a", "b"]);
    type("c");
    fireEvent.keyDown(field, { key: "Backspace" });
    expect(chips()).toEqual(["a", "b"]);
    type("");
    fireEvent.keyDown(field, { key: "Backspace" });
    expect(chips()).toEqual(["a"]);
  });

  it("keeps pasted text with commas whole", () => {
    const { field, type } = setup();
    type("a,b,c");
    expect(field.value).toBe("a,b,c");
  });

  it("removes by position: of two equal chips only the clicked one goes", () => {
    const { chips } = setup(["x", "y", "x"]);
    const removers = screen.getAllByRole("button", { name: "x を削除" });
    fireEvent.click(removers[1]);
    expect(chips()).toEqual(["x", "y"]);
  });

  it("shows the placeholder only while there are no chips", () => {
    const { field, type } = setup();
    expect(field.placeholder).toBe("タグを追加");
    type("a");
    fireEvent.keyDown(field, { key: "Enter" });
    expect(field.hasAttribute("placeholder")).toBe(false);
  });

  it("offers a choice list only when there are suggestions, all of them", () => {
    const { rerender } = render(<ChipInput values={["a"]} onChange={() => {}} placeholder="" ariaLabel="製品" />);
    const field = screen.getByRole("textbox", { name: "製品" });
    expect(field.hasAttribute("list")).toBe(false);
    rerender(<ChipInput values={["a"]} onChange={() => {}} placeholder="" ariaLabel="製品" suggestions={["a", "b"]} />);
    const list = document.getElementById(screen.getByRole("combobox", { name: "製品" }).getAttribute("list")!);
    expect(Array.from(list!.querySelectorAll("option")).map((o) => o.getAttribute("value"))).toEqual(["a", "b"]);
  });
});
