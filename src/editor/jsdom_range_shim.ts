// jsdom lays nothing out and leaves text ranges without geometry; the editor
// measures ranges after every update, so tests give them an empty geometry.
export function installRangeGeometry(): void {
  const empty = () => ({ x: 0, y: 0, width: 0, height: 0, top: 0, left: 0, right: 0, bottom: 0, toJSON() {} });
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = empty as unknown as () => DOMRect;
}
