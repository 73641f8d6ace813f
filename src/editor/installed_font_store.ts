// The font families of the font table that are installed, as the host finds
// them in the system's font catalogue. Asked again each time the settings
// dialog opens, so a font installed meanwhile shows up.
import { invoke } from "../shared/host";
import { createObservableStore } from "../shared/observable_store";
import { fontChoices } from "./font_choices";

export interface InstalledFontState {
  // null until the host has answered; an ask that fails leaves it as it was.
  families: ReadonlySet<string> | null;
  refresh(): Promise<void>;
}

const ASKED_FAMILIES = [...new Set(fontChoices.flatMap((choice) => choice.families))];

export const InstalledFontStore = createObservableStore<InstalledFontState>((set) => ({
  families: null,
  refresh: async () => {
    try {
      const installed = await invoke<string[]>("list_installed_fonts", { families: ASKED_FAMILIES });
      set({ families: new Set(installed) });
    } catch (reason) {
      // What was known stays (at first: nothing, so every choice is
      // offered); the developer log says why.
      console.warn(`installed fonts unknown: ${String(reason)}`);
    }
  },
}));
