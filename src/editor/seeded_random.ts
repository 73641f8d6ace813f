// A small seeded generator for tests that edit at random, so a failing
// sequence can be replayed by its seed. Numbers in [0, 1].
export function seededRandom(seed: number): () => number {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) & 0x7fffffff;
    return s / 0x7fffffff;
  };
}
