// The key that tells the editor host when to show a different document.
// While a tab is active the tab operations swap editor states themselves; with
// no tab the sample document is keyed by the load counter, so closing the last
// tab (which raises it) brings the sample back fresh.
export function editorDocKey(activeTabId: string | null, loadSeq: number): string {
  return activeTabId ?? `sample#${loadSeq}`;
}
