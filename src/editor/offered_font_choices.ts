// Which font choices the settings dialog offers: those whose faces are
// installed. The default always is (its lists end in the generic family),
// and the stored choice stays in the list even when its faces are gone, so
// the drop-down never shows a choice other than the one in effect.
import { DEFAULT_FONT_ID, type FontChoice } from "./font_choices";

export const NOT_INSTALLED_MARK = "（未インストール）";

export interface OfferedFontChoice {
  id: string;
  label: string;
  installed: boolean;
}

// `installedFamilies` is null while the host has not told which families
// are installed (or could not): then every choice is offered as it is.
export function offeredFontChoices(
  choices: readonly FontChoice[],
  installedFamilies: ReadonlySet<string> | null,
  currentId: string,
): OfferedFontChoice[] {
  const offered: OfferedFontChoice[] = [];
  for (const choice of choices) {
    const installed =
      installedFamilies === null ||
      choice.id === DEFAULT_FONT_ID ||
      choice.families.some((family) => installedFamilies.has(family));
    if (installed) offered.push({ id: choice.id, label: choice.label, installed });
    else if (choice.id === currentId) offered.push({ id: choice.id, label: choice.label + NOT_INSTALLED_MARK, installed });
  }
  return offered;
}
