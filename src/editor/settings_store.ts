// The user's appearance settings, the only persisted state besides the
// documents. Stored whole after every change as "velora-md-settings".
import { createJSONStorage, createPersistedStore, type StateStorage } from "../shared/observable_store";
import { findFontChoice } from "./font_choices";

export const sidebarWidthLimits = { min: 160, max: 520 } as const;
export const bodyFontLimits = { min: 8, max: 18 } as const;

export const SETTINGS_STORAGE_KEY = "velora-md-settings";
const SETTINGS_VERSION = 1;

export interface SettingsData {
  bodyFontPt: number;
  fontId: string;
  showMarkdownMarks: boolean;
  sidebarWidthPx: number;
  highlightActiveLine: boolean;
  leftSidebarOpen: boolean;
  rightSidebarOpen: boolean;
  // Pictures from http(s) addresses in documents; off, their alt text shows.
  loadRemoteImages: boolean;
}

export interface SettingsState extends SettingsData {
  setBodyFontPt(pt: number): void;
  setFontId(id: string): void;
  setShowMarkdownMarks(show: boolean): void;
  setSidebarWidthPx(px: number): void;
  setHighlightActiveLine(on: boolean): void;
  setLeftSidebarOpen(open: boolean): void;
  setRightSidebarOpen(open: boolean): void;
  setLoadRemoteImages(on: boolean): void;
}

export const defaultSettings: Readonly<SettingsData> = {
  bodyFontPt: 11,
  fontId: "default",
  showMarkdownMarks: false,
  sidebarWidthPx: 248,
  highlightActiveLine: true,
  leftSidebarOpen: true,
  rightSidebarOpen: true,
  loadRemoteImages: true,
};

const dataKeys = Object.keys(defaultSettings) as (keyof SettingsData)[];

const clamp = (value: number, min: number, max: number) => Math.min(max, Math.max(min, value));

// Math.round sends half-way values upward, which is the rule for both setters.
export const roundToHalf = (value: number) => Math.round(value * 2) / 2;

function pickData(state: SettingsData): SettingsData {
  return Object.fromEntries(dataKeys.map((key) => [key, state[key]])) as unknown as SettingsData;
}

// Stored fields are laid over the defaults one by one, as stored: no setter
// runs on them. Names that are not settings are ignored, so a stray member in
// the record can never overwrite an operation of the store.
function mergeStored(stored: unknown, current: SettingsState): SettingsState {
  if (typeof stored !== "object" || stored === null) return current;
  const record = stored as Record<string, unknown>;
  const merged: Record<string, unknown> = { ...current };
  for (const key of dataKeys) if (key in record) merged[key] = record[key];
  return merged as unknown as SettingsState;
}

// Records from before version 1 showed the marks by default; that default
// is now off. Later versions are taken as they are.
// The result is only ever handed to mergeStored, which checks its shape.
function migrateStored(stored: unknown, version: number): SettingsData {
  if (version < 1 && typeof stored === "object" && stored !== null) {
    return { ...(stored as SettingsData), showMarkdownMarks: false };
  }
  return stored as SettingsData;
}

const noStorage: StateStorage = { getItem: () => null, setItem: () => {}, removeItem: () => {} };

// Without a persistent storage the settings live for this run only.
function pickStorage(): StateStorage {
  try {
    return window.localStorage ?? noStorage;
  } catch {
    return noStorage;
  }
}

export function createSettingsStore() {
  return createPersistedStore<SettingsState, SettingsData>(
    (set) => ({
      ...defaultSettings,
      setBodyFontPt: (pt) => set({ bodyFontPt: clamp(roundToHalf(pt), bodyFontLimits.min, bodyFontLimits.max) }),
      setFontId: (id) => set({ fontId: findFontChoice(id) ? id : "default" }),
      setShowMarkdownMarks: (show) => set({ showMarkdownMarks: show }),
      setSidebarWidthPx: (px) =>
        set({ sidebarWidthPx: clamp(Math.round(px), sidebarWidthLimits.min, sidebarWidthLimits.max) }),
      setHighlightActiveLine: (on) => set({ highlightActiveLine: on }),
      setLeftSidebarOpen: (open) => set({ leftSidebarOpen: open }),
      setRightSidebarOpen: (open) => set({ rightSidebarOpen: open }),
      setLoadRemoteImages: (on) => set({ loadRemoteImages: on }),
    }),
    {
      name: SETTINGS_STORAGE_KEY,
      version: SETTINGS_VERSION,
      storage: createJSONStorage(pickStorage),
      partialize: pickData,
      migrate: migrateStored,
      merge: mergeStored,
    },
  );
}

// Loaded synchronously from storage here, before the interface first draws.
export const SettingsStore = createSettingsStore();
