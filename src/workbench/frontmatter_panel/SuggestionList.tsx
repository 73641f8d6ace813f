// The choices a text field offers, as the page's native suggestion list.
export interface SuggestionListProps {
  id: string;
  values: readonly string[];
}

export function SuggestionList({ id, values }: SuggestionListProps) {
  return (
    <datalist id={id}>
      {values.map((value) => (
        <option key={value} value={value} />
      ))}
    </datalist>
  );
}
