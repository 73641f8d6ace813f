// A list of short texts edited as chips followed by a text field. Enter or
// "," commits the typed text; Backspace in an empty field takes the last
// chip back. Pasted text is kept whole: only the comma key commits.
import { X } from "lucide-react";
import { useId, useState, type KeyboardEvent } from "react";
import { isComposingKey } from "../../shared/ime";
import { SuggestionList } from "./SuggestionList";
import { chipKeyAction, commitChip } from "./chip_rules";

export interface ChipInputProps {
  values: readonly string[];
  onChange: (values: string[]) => void;
  placeholder: string;
  suggestions?: readonly string[];
  ariaLabel: string;
}

export function ChipInput({ values, onChange, placeholder, suggestions = [], ariaLabel }: ChipInputProps) {
  const [text, setText] = useState("");
  const listId = useId();

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const action = chipKeyAction({ key: event.key, composing: isComposingKey(event), text, valueCount: values.length });
    if (action === "commit") {
      event.preventDefault();
      const result = commitChip(values, text);
      if (result.values) onChange(result.values);
      setText(result.text);
    } else if (action === "remove-last") {
      onChange(values.slice(0, -1));
    }
  };

  // Removal goes by position, so of two equal entries only the clicked one goes.
  const removeAt = (index: number) => onChange(values.filter((_, i) => i !== index));

  return (
    <div className="chip-input">
      {values.map((value, index) => (
        <span className="chip" key={`${index}:${value}`}>
          <span className="chip-label">{value}</span>
          <button type="button" className="chip-x" aria-label={`${value} を削除`} onClick={() => removeAt(index)}>
            <X size={12} aria-hidden="true" />
          </button>
        </span>
      ))}
      <input
        className="chip-text"
        aria-label={ariaLabel}
        placeholder={values.length === 0 ? placeholder : undefined}
        value={text}
        list={suggestions.length > 0 ? listId : undefined}
        onChange={(event) => setText(event.target.value)}
        onKeyDown={onKeyDown}
      />
      {suggestions.length > 0 && <SuggestionList id={listId} values={suggestions} />}
    </div>
  );
}
