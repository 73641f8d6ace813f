// The document's character count, kept per line and brought up to date by
// each edit: an edit recounts only the lines it touched, plus the lines
// below while a fence it opened or closed changes their context. The
// per-line table is shared from one state to the next (copying it per
// keystroke would cost more than the count); a state that is no longer the
// latest one the table followed counts itself afresh when asked.
import type { ChangeSet, Text } from "@codemirror/state";
import { changedSpan } from "../preview/tables/changed_regions";
import { countGraphemesFrom } from "./grapheme_count";
import { type LineContext, visibleLine } from "./visible_text";

export class LineCountTable {
  // Per line (0-based): its count and the context it starts in.
  private counts: number[] = [];
  private contexts: LineContext[] = [];
  total = 0;

  static build(doc: Text): LineCountTable {
    const builder = new LineCountBuilder(doc);
    let table: LineCountTable | null = null;
    while (table === null) table = builder.step(Infinity);
    return table;
  }

  /** Adds the next line to a table being built. */
  pushLine(line: string, context: LineContext, first: boolean): LineContext {
    const { text, next } = visibleLine(line, context, first);
    const count = countGraphemesFrom(line, text);
    this.counts.push(count);
    this.contexts.push(context);
    this.total += count;
    return next;
  }

  /** Lines first..last (1-based, both included) as counted. */
  sumLines(first: number, last: number): number {
    let sum = 0;
    for (let i = first - 1; i < last; i++) sum += this.counts[i];
    return sum;
  }

  contextOfLine(line: number): LineContext {
    return this.contexts[line - 1] ?? "";
  }

  /** Follows one edit from `before` to `after`. */
  apply(changes: ChangeSet, before: Text, after: Text): void {
    const span = changedSpan(changes);
    if (!span) return;
    const { fromA, toA, fromB, toB } = span;
    const firstA = before.lineAt(fromA).number;
    const lastA = before.lineAt(toA).number;
    const firstB = after.lineAt(fromB).number;
    const lastB = after.lineAt(toB).number;

    // The old lines' context after the edited stretch: where the new
    // reading may stop once it agrees again.
    const resumeContext = this.contexts[lastA] ?? null;
    let context = this.contexts[firstA - 1] ?? "";
    const counts: number[] = [];
    const contexts: LineContext[] = [];
    for (let n = firstB; n <= lastB; n++) {
      const line = after.line(n).text;
      const { text, next } = visibleLine(line, context, n === 1);
      counts.push(countGraphemesFrom(line, text));
      contexts.push(context);
      context = next;
    }
    let removed = 0;
    for (let i = firstA - 1; i < lastA; i++) removed += this.counts[i];
    this.total += counts.reduce((a, b) => a + b, 0) - removed;
    this.replaceLines(firstA - 1, lastA - firstA + 1, counts, contexts);

    // Lines below read again only while their context differs from before.
    if (resumeContext === null || context === resumeContext) return;
    for (let n = lastB + 1; n <= after.lines && this.contexts[n - 1] !== context; n++) {
      const line = after.line(n).text;
      const { text, next } = visibleLine(line, context, n === 1);
      const count = countGraphemesFrom(line, text);
      this.total += count - this.counts[n - 1];
      this.counts[n - 1] = count;
      this.contexts[n - 1] = context;
      context = next;
    }
  }

  private replaceLines(start: number, removeCount: number, counts: number[], contexts: LineContext[]): void {
    // Spreading a long list into splice would overflow the call stack.
    if (counts.length < 10_000) {
      this.counts.splice(start, removeCount, ...counts);
      this.contexts.splice(start, removeCount, ...contexts);
    } else {
      this.counts = this.counts.slice(0, start).concat(counts, this.counts.slice(start + removeCount));
      this.contexts = this.contexts.slice(0, start).concat(contexts, this.contexts.slice(start + removeCount));
    }
  }
}

/**
 * Builds a document's table a slice of time at a time, so a large document
 * is counted without holding up the window.
 */
export class LineCountBuilder {
  private readonly table = new LineCountTable();
  private readonly lines: Iterator<string>;
  private context: LineContext = "";
  private first = true;

  constructor(readonly doc: Text) {
    this.lines = doc.iterLines()[Symbol.iterator]();
  }

  /** Counts lines for about `budgetMs`; the table once every line is counted. */
  step(budgetMs: number): LineCountTable | null {
    const deadline = performance.now() + budgetMs;
    for (let n = 0; ; n++) {
      const line = this.lines.next();
      if (line.done) return this.table;
      this.context = this.table.pushLine(line.value, this.context, this.first);
      this.first = false;
      if ((n & 255) === 255 && performance.now() >= deadline) return null;
    }
  }
}
