import type { ChangeSet, Text } from "@codemirror/state";
import type { SyntaxNode, Tree } from "@lezer/common";

/**
 * A stretch of the document whose tables may differ between two syntax
 * trees, in the old document (`fromA`..`toA`) and the new one
 * (`fromB`..`toB`), ends included. Outside every region the two trees hold
 * the same tables, the ones after a change moved by the change's length.
 */
export interface ChangedRegion {
  readonly fromA: number;
  readonly toA: number;
  readonly fromB: number;
  readonly toB: number;
}

export interface TreeStep {
  readonly treeA: Tree;
  readonly treeB: Tree;
  readonly docA: Text;
  readonly docB: Text;
  readonly changes: ChangeSet;
}

// Why regions are cut at top-level blocks: a table lives inside one
// top-level block, and Markdown parses the text from the start of a
// top-level block on without looking at anything before it. So where both
// trees start a top-level block at the same place, on a line no change
// touched, everything after it parses the same way in both.

/** The top-level block that holds or touches `pos`, if any. */
function topBlockAround(tree: Tree, pos: number): SyntaxNode | null {
  for (const side of [-1, 1] as const) {
    let node: SyntaxNode = tree.resolve(pos, side);
    while (node.parent?.parent) node = node.parent;
    if (node.parent && node.from <= pos && pos <= node.to) return node;
  }
  return null;
}

function topBlockStartingAt(tree: Tree, pos: number): SyntaxNode | null {
  const node = tree.topNode.childAfter(pos);
  return node && node.from === pos ? node : null;
}

function firstTopBlockFrom(tree: Tree, pos: number): SyntaxNode | null {
  const node = tree.topNode.childAfter(pos);
  return node && node.from < pos ? node.nextSibling : node;
}

/** The first and last changed positions of an edit, in both documents; null for no change. */
export function changedSpan(changes: ChangeSet) {
  let fromA = -1;
  let toA = -1;
  let fromB = -1;
  let toB = -1;
  changes.iterChangedRanges((fa, ta, fb, tb) => {
    if (fromA < 0) [fromA, fromB] = [fa, fb];
    [toA, toB] = [ta, tb];
  });
  return fromA < 0 ? null : { fromA, toA, fromB, toB };
}

/** Around the edited text: from the block that may reach into it to where the trees meet again. */
function editedRegion(step: TreeStep): ChangedRegion | null {
  const span = changedSpan(step.changes);
  if (!span) return null;
  const { treeA, treeB, docA, docB } = step;
  const delta = docB.length - docA.length;

  // A block ending on the line above the edit may take the edited line in,
  // as a table does with a row typed straight under it.
  const lineStart = docB.lineAt(span.fromB).from;
  const above = Math.max(0, lineStart - 1);
  let fromB = lineStart;
  for (const tree of [treeA, treeB]) {
    const block = topBlockAround(tree, above);
    if (block) fromB = Math.min(fromB, block.from);
  }

  // The first top-level block, on a line after the edit, that both trees
  // start at the same place of the same line.
  const endLine = docB.lineAt(span.toB);
  const resume = endLine.from === span.toB ? span.toB : endLine.to + 1;
  for (let block = firstTopBlockFrom(treeB, resume); block; block = block.nextSibling) {
    const twin = topBlockStartingAt(treeA, block.from - delta);
    // The block's line must also begin at the same place in both: an edit
    // that split the indentation in front of it moves the line's start.
    const sameLine = docA.lineAt(block.from - delta).from === docB.lineAt(block.from).from - delta;
    if (twin && twin.name === block.name && sameLine) {
      return { fromA: fromB, toA: block.from - delta - 1, fromB, toB: block.from - 1 };
    }
  }
  return { fromA: fromB, toA: docA.length, fromB, toB: docB.length };
}

/**
 * Where one tree stops short of the other. A parse cut off early ends with a
 * block that may be unfinished; from that block on nothing can be trusted.
 */
function tailRegion(step: TreeStep): ChangedRegion | null {
  const { treeA, treeB, docA, docB, changes } = step;
  const wholeA = treeA.length >= docA.length;
  const wholeB = treeB.length >= docB.length;
  if (wholeA && wholeB) return null;
  const endA = wholeA ? docB.length : changes.mapPos(treeA.length, 1);
  const endB = wholeB ? docB.length : treeB.length;
  if (endA === endB && wholeA === wholeB) return null;

  const cutB = Math.min(endA, endB);
  const cutA = changes.invertedDesc.mapPos(cutB, -1);
  let fromB = cutB;
  const blockB = topBlockAround(treeB, cutB);
  if (blockB) fromB = Math.min(fromB, blockB.from);
  const blockA = topBlockAround(treeA, cutA);
  if (blockA) fromB = Math.min(fromB, changes.mapPos(blockA.from, -1));
  return { fromA: changes.invertedDesc.mapPos(fromB, -1), toA: docA.length, fromB, toB: docB.length };
}

/** The regions, in document order, whose tables must be looked at again. */
export function changedRegions(step: TreeStep): ChangedRegion[] {
  const found = [editedRegion(step), tailRegion(step)]
    .filter((region): region is ChangedRegion => region !== null)
    .sort((a, b) => a.fromB - b.fromB);
  const regions: ChangedRegion[] = [];
  for (const region of found) {
    const last = regions[regions.length - 1];
    if (last && region.fromB <= last.toB + 1) {
      regions[regions.length - 1] = {
        fromA: last.fromA,
        toA: Math.max(last.toA, region.toA),
        fromB: last.fromB,
        toB: Math.max(last.toB, region.toB),
      };
    } else {
      regions.push(region);
    }
  }
  return regions;
}
