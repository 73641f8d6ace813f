// Markdown parsing after an edit at the cost of the edit, not of the document.
//
// The Markdown parser reparses incrementally, but it takes the old tree's
// blocks over one by one and builds the document node afresh from all of
// them: on a long text every keystroke costs every block the tree holds
// (most of a keystroke's work at 10 MB). This wrapper around it splices:
//
// - Before the edit, the old tree's top-level blocks are taken over as the
//   whole subtrees they already sit in, up to the start `b` of a top-level
//   block whose first line lies before the edit. Markdown decides where a
//   top-level block starts from the lines up to that line, so the blocks
//   before `b` and the block start at `b` are what a whole parse finds too.
// - From `b` the parser reads the text anew, a short way past the edit.
// - Where the new parse starts a top-level block at a place after the edit
//   where the old tree started one too, the two parses agree from there on
//   (the parser starts such a block with nothing open, and the text after
//   the edit is unchanged): the old tree's subtrees are taken over from
//   there, moved by the edit's length.
//
// When the new parse finds no such place nearby (an edit that opened a code
// fence, say), it reads on from `b` as the parser alone would.
import { NodeProp, NodeType, Parser, Tree, type Input, type PartialParse, type TreeFragment } from "@lezer/common";

// How far past the edit the new parse reads, looking for a block start the
// old tree shares: a few blocks of ordinary text.
const RESYNC_REACH = 1_500;
// Pieces taken over on one side of the edit beyond this many go into one
// anonymous node (a whole rebalance would size every node of the old tree).
const MAX_LOOSE_PIECES = 16;

type Piece = Tree | Tree["children"][number];

class Pieces {
  readonly nodes: Piece[] = [];
  readonly positions: number[] = [];
}

/**
 * Adds the whole subtrees of `tree` (placed at `offset`) lying in
 * [from, to), in order, to `out`, opening the anonymous grouping nodes that
 * cross a bound. The bounds are block starts, so no block crosses one.
 */
function collect(tree: Tree, offset: number, from: number, to: number, out: Pieces): void {
  for (let i = 0; i < tree.children.length; i++) {
    const child = tree.children[i];
    const start = offset + tree.positions[i];
    const end = start + child.length;
    if (end <= from && start < from) continue;
    if (start >= to) break;
    if (start >= from && end <= to) {
      out.nodes.push(child);
      out.positions.push(start);
    } else if (child instanceof Tree && child.type.isAnonymous) {
      collect(child, start, from, to, out);
    }
  }
}

/** The start of the line holding `pos`: a block may begin after its line's indentation. */
function lineStart(input: Input, pos: number): number {
  for (let end = pos; end > 0; ) {
    const from = Math.max(0, end - 256);
    const newline = input.read(from, end).lastIndexOf("\n");
    if (newline >= 0) return from + newline + 1;
    end = from;
  }
  return 0;
}

/**
 * The start of the line of the last top-level block of the old tree, other
 * than the first, whose first line lies wholly in the unchanged text before
 * `end` (the next block starts before `end`); 0 when there is none.
 */
function spliceStart(input: Input, tree: Tree, end: number): number {
  const next = tree.topNode.childBefore(end);
  const block = next?.prevSibling;
  return block ? lineStart(input, block.from) : 0;
}

// A parse cut short leaves the fragments of older trees beside its own, so
// several may start at the document's start: the longest one counts.

/** The longest unchanged stretch from the start that has a tree in place. */
function fragmentBeforeEdit(fragments: readonly TreeFragment[]): TreeFragment | null {
  let head: TreeFragment | null = null;
  for (const f of fragments) if (f.from === 0 && f.offset === 0 && (!head || f.to > head.to)) head = f;
  return head;
}

/** The unchanged stretch right after the edit, when it reaches the end of its tree or of the text. */
function fragmentAfterEdit(fragments: readonly TreeFragment[], head: TreeFragment, length: number): TreeFragment | null {
  let after: TreeFragment | null = null;
  for (const f of fragments) if (f.from >= head.to && (!after || f.from < after.from)) after = f;
  if (!after) return null;
  const reachesTreeEnd = after.to + after.offset === after.tree.length;
  return reachesTreeEnd || after.to === length ? after : null;
}

/**
 * Where the new parse `tree` (placed at `b`) starts a top-level block, after
 * the edit, at a place the old tree of `after` starts one too; null when it
 * does not within what it read.
 */
function sharedBlockStart(input: Input, tree: Tree, b: number, after: TreeFragment): number | null {
  for (let node = tree.topNode.childAfter(after.from - b); node; node = node.nextSibling) {
    const start = b + node.from;
    if (start >= after.to) return null;
    // The whole line is the old one, its indentation included.
    const line = lineStart(input, start);
    if (line < after.from) continue;
    const old = after.tree.topNode.childAfter(start + after.offset);
    if (old && old.from === start + after.offset && old.name === node.name) return line;
  }
  return null;
}

/** The pieces as one anonymous node when there are many, so the document node stays small. */
function grouped(pieces: Pieces, from: number, to: number): Pieces {
  if (pieces.nodes.length <= MAX_LOOSE_PIECES) return pieces;
  const first = pieces.nodes.find((node): node is Tree => node instanceof Tree);
  const hash = first?.prop(NodeProp.contextHash);
  const props: Tree["propValues"] = hash === undefined ? [] : [[NodeProp.contextHash, hash]];
  const positions = pieces.positions.map((pos) => pos - from);
  const group = new Pieces();
  group.nodes.push(new Tree(NodeType.none, pieces.nodes, positions, to - from, props));
  group.positions.push(from);
  return group;
}

function documentNode(type: NodeType, parts: Pieces[], length: number, props: Tree["propValues"]): Tree {
  const nodes = parts.flatMap((part) => part.nodes);
  const positions = parts.flatMap((part) => part.positions);
  return new Tree(type, nodes, positions, length, props);
}

class SplicedParse implements PartialParse {
  private current: PartialParse;
  // The short parse past the edit, while it is the one running.
  private probing: boolean;
  private stop: number | null = null;
  private result: { tree: Tree; stoppedAt: number | null } | null = null;

  constructor(
    private readonly inner: Parser,
    private readonly input: Input,
    private readonly fragments: readonly TreeFragment[],
    private readonly head: TreeFragment,
    private readonly b: number,
    private readonly after: TreeFragment | null,
  ) {
    this.probing = after !== null && after.from + RESYNC_REACH < input.length;
    // The short parse reads the text after the edit afresh: taking the old
    // blocks over there would run on to the end of the old tree.
    this.current = inner.startParse(input, this.probing ? [head] : fragments, [{ from: b, to: input.length }]);
    if (this.probing) this.current.stopAt(after!.from + RESYNC_REACH);
  }

  // Never before `b`: the text before it is done. (A parse with nested
  // languages says 0 until its Markdown part is through.)
  get parsedPos(): number {
    return Math.max(this.b, this.current.parsedPos);
  }

  get stoppedAt(): number | null {
    if (this.result) return this.result.stoppedAt;
    return this.stop;
  }

  stopAt(pos: number): void {
    this.stop = this.stop === null ? pos : Math.min(this.stop, pos);
    const running = this.current.stoppedAt;
    if (running === null || running > this.stop) this.current.stopAt(this.stop);
  }

  advance(): Tree | null {
    if (this.result) return this.result.tree;
    if (this.probing) {
      this.probing = false;
      // The short parse runs in one go: a time check between its steps
      // would stop it at the edit, losing the tree after it.
      let probe: Tree | null = null;
      while (!probe) probe = this.current.advance();
      const spliced = this.afterProbe(probe);
      if (spliced) return spliced;
      // No shared block start nearby: read on from `b` as the parser would.
      this.current = this.inner.startParse(this.input, this.fragments, [{ from: this.b, to: this.input.length }]);
      if (this.stop !== null) this.current.stopAt(this.stop);
      return null;
    }
    const tree = this.current.advance();
    if (!tree) return null;
    const before = this.before();
    const read = new Pieces();
    collect(tree, this.b, this.b, this.b + tree.length, read);
    return this.finish(documentNode(tree.type, [before, read], this.b + tree.length, tree.propValues), this.stop);
  }

  /** The old tree's blocks before `b`. */
  private before(): Pieces {
    const pieces = new Pieces();
    collect(this.head.tree, 0, 0, this.b, pieces);
    return grouped(pieces, 0, this.b);
  }

  private afterProbe(tree: Tree): Tree | null {
    const after = this.after!;
    const shared = sharedBlockStart(this.input, tree, this.b, after);
    if (shared === null || (this.stop !== null && this.stop < shared)) return null;
    const read = new Pieces();
    collect(tree, this.b, this.b, shared, read);
    const taken = new Pieces();
    collect(after.tree, -after.offset, shared, after.to, taken);
    const parts = [this.before(), read, grouped(taken, shared, after.to)];
    const stoppedAt = after.to < this.input.length ? after.to : null;
    return this.finish(documentNode(tree.type, parts, after.to, tree.propValues), stoppedAt);
  }

  private finish(tree: Tree, stoppedAt: number | null): Tree {
    this.result = { tree, stoppedAt };
    return tree;
  }
}

/** `inner`, splicing its reparses after an edit as described above. */
export class SplicedMarkdownParser extends Parser {
  constructor(private readonly inner: Parser) {
    super();
  }

  createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): PartialParse {
    const whole = ranges.length === 1 && ranges[0].from === 0 && ranges[0].to === input.length;
    const head = fragmentBeforeEdit(fragments);
    if (!whole || !head) return this.inner.createParse(input, fragments, ranges);
    const b = spliceStart(input, head.tree, head.to);
    if (b === 0) return this.inner.createParse(input, fragments, ranges);
    return new SplicedParse(this.inner, input, fragments, head, b, fragmentAfterEdit(fragments, head, input.length));
  }
}
