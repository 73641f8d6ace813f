// The find and replace panel at the top of the editor column. CodeMirror's
// search package runs the search, the highlighting and the commands; this
// panel only shows the fields and options and hands the package its query.
// An input-method composition in either field never searches, steps or
// replaces: the query is taken when the composition ends.
import {
  closeSearchPanel,
  findNext,
  findPrevious,
  getSearchQuery,
  replaceAll,
  replaceNext,
  setSearchQuery,
} from "@codemirror/search";
import { type EditorView, type Panel, runScopeHandlers, type ViewUpdate } from "@codemirror/view";
import { isComposingKey } from "../../shared/ime";
import { buildSearchQuery } from "./find_query";
import { findOptionsField, type FindPanelOptions, setFindOptions } from "./find_options";
import { countMatches, matchCountText } from "./match_count";

type OptionName = "caseSensitive" | "wholeWord" | "regexp" | "ignoreWidth";

const OPTION_LABELS: readonly { name: OptionName; text: string; title: string }[] = [
  { name: "caseSensitive", text: "Aa", title: "大文字と小文字を区別" },
  { name: "wholeWord", text: "単語", title: "単語単位" },
  { name: "regexp", text: ".*", title: "正規表現" },
  { name: "ignoreWidth", text: "全/半", title: "全角/半角を区別しない" },
];

function element<K extends keyof HTMLElementTagNameMap>(
  tag: K,
  props: Partial<Record<string, string>> = {},
  children: (Node | string)[] = [],
): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag);
  for (const [name, value] of Object.entries(props)) if (value !== undefined) node.setAttribute(name, value);
  node.append(...children);
  return node;
}

function button(text: string, title: string, onClick: () => void, extraClass = ""): HTMLButtonElement {
  const node = element("button", { type: "button", class: `find-btn ${extraClass}`.trim(), title, "aria-label": title }, [text]);
  // The fields keep the focus when a button is pressed with the mouse.
  node.addEventListener("mousedown", (event) => event.preventDefault());
  node.addEventListener("click", onClick);
  return node;
}

export class FindPanel implements Panel {
  readonly dom: HTMLElement;
  readonly top = true;
  private readonly searchField: HTMLInputElement;
  private readonly replaceField: HTMLInputElement;
  private readonly replaceRow: HTMLElement;
  private readonly counter: HTMLElement;
  private readonly optionBoxes = new Map<OptionName, HTMLInputElement>();
  private countTimer: number | null = null;

  constructor(private readonly view: EditorView) {
    const options = view.state.field(findOptionsField);
    this.searchField = this.field("search", "検索", options.search);
    this.searchField.setAttribute("main-field", "true");
    this.replaceField = this.field("replace", "置換後の文字列", options.replace);
    this.counter = element("span", { class: "find-count", "aria-live": "polite" });

    const optionRow = OPTION_LABELS.map(({ name, text, title }) => {
      const box = element("input", { type: "checkbox", name, "aria-label": title });
      box.checked = options[name];
      box.addEventListener("change", () => this.commit());
      this.optionBoxes.set(name, box);
      return element("label", { class: "find-option", title }, [box, element("span", {}, [text])]);
    });

    const findRow = element("div", { class: "find-row" }, [
      this.searchField,
      this.counter,
      button("↑", "前を検索（Shift+F3）", () => findPrevious(view)),
      button("↓", "次を検索（F3）", () => findNext(view)),
      ...optionRow,
      button("×", "閉じる（Escape）", () => closeSearchPanel(view), "find-close"),
    ]);
    this.replaceRow = element("div", { class: "find-row" }, [
      this.replaceField,
      button("置換", "置換", () => this.replaceOne()),
      button("すべて置換", "すべて置換", () => this.replaceEvery()),
    ]);
    this.replaceRow.hidden = !options.replaceShown;
    this.dom = element("div", { class: "find-panel", role: "search", "aria-label": "検索と置換" }, [findRow, this.replaceRow]);
    this.dom.addEventListener("keydown", (event) => this.keydown(event));
    this.showCount();
  }

  private field(name: string, label: string, value: string): HTMLInputElement {
    const input = element("input", { type: "text", class: "find-field", name, placeholder: label, "aria-label": label });
    input.value = value;
    input.addEventListener("input", (event) => {
      if (!(event as InputEvent).isComposing) this.commit();
    });
    input.addEventListener("compositionend", () => this.commit());
    return input;
  }

  private options(): Partial<FindPanelOptions> {
    const read = (name: OptionName) => this.optionBoxes.get(name)?.checked ?? false;
    return {
      search: this.searchField.value,
      replace: this.replaceField.value,
      caseSensitive: read("caseSensitive"),
      wholeWord: read("wholeWord"),
      regexp: read("regexp"),
      ignoreWidth: read("ignoreWidth"),
    };
  }

  // Hands the fields' query to the search package; the options stay in the
  // state for the next time the panel opens.
  private commit(): void {
    const options = { ...this.view.state.field(findOptionsField), ...this.options() };
    const query = buildSearchQuery(options);
    const effects = [setFindOptions.of(this.options())];
    const same = getSearchQuery(this.view.state).eq(query);
    this.view.dispatch({ effects: same ? effects : [...effects, setSearchQuery.of(query)] });
  }

  private replaceOne(): void {
    this.commit();
    replaceNext(this.view);
  }

  private replaceEvery(): void {
    this.commit();
    replaceAll(this.view);
  }

  private keydown(event: KeyboardEvent): void {
    // Keys of a composition belong to the input method: Enter commits the
    // text there, it never steps to a match or replaces.
    if (isComposingKey(event)) return;
    if (runScopeHandlers(this.view, event, "search-panel")) {
      event.preventDefault();
    } else if (event.key === "Enter" && event.target === this.searchField) {
      event.preventDefault();
      this.commit();
      (event.shiftKey ? findPrevious : findNext)(this.view);
    } else if (event.key === "Enter" && event.target === this.replaceField) {
      event.preventDefault();
      this.replaceOne();
    }
  }

  update(update: ViewUpdate): void {
    const after = update.state.field(findOptionsField);
    this.replaceRow.hidden = !after.replaceShown;
    // Opening the panel over a selection puts its text into the field.
    if (after.search !== this.searchField.value && update.startState.field(findOptionsField).search !== after.search) {
      this.searchField.value = after.search;
    }
    const queryChanged = getSearchQuery(update.startState) !== getSearchQuery(update.state);
    if (update.docChanged || update.selectionSet || queryChanged) this.scheduleCount();
  }

  // Counting runs over the whole document: once per burst of updates.
  private scheduleCount(): void {
    if (this.countTimer !== null) return;
    this.countTimer = window.setTimeout(() => {
      this.countTimer = null;
      this.showCount();
    }, 30);
  }

  private showCount(): void {
    const query = getSearchQuery(this.view.state);
    const searched = this.searchField.value !== "";
    const count = searched && query.valid ? countMatches(this.view.state, query) : null;
    this.counter.textContent = matchCountText(count, query.valid, searched);
    // Nothing found, or a pattern that is not one, shows in the warning colour.
    this.counter.classList.toggle("find-count-error", searched && (count === null || count.total === 0));
  }

  /** Puts the focus in the search field, or the replace field when asked and a search is there. */
  focus(field: "search" | "replace"): void {
    const target = field === "replace" && this.searchField.value !== "" ? this.replaceField : this.searchField;
    target.focus();
    target.select();
  }

  mount(): void {
    this.searchField.select();
  }

  destroy(): void {
    if (this.countTimer !== null) window.clearTimeout(this.countTimer);
  }
}
