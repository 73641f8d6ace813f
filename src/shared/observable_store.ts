// The one wrapper around the store library; nothing else imports it. Every
// window-wide store is a vanilla zustand store with selector subscriptions:
// any code may read the current state, operations replace fields in one
// step, and subscribers (of the whole state, a field, or a derived value with
// an equality test) are called synchronously inside the setter that changed
// the store. Components read fields through the two hooks at the end.
import { useStore } from "zustand";
import { createJSONStorage, persist, subscribeWithSelector, type PersistOptions } from "zustand/middleware";
import { useShallow } from "zustand/react/shallow";
import { shallow } from "zustand/vanilla/shallow";
import { createStore, type StateCreator, type StoreApi } from "zustand/vanilla";

export { createJSONStorage, shallow };
export type { StateStorage } from "zustand/middleware";

type WithSelectors = [["zustand/subscribeWithSelector", never]];

export type StoreInit<T> = StateCreator<T, WithSelectors, []>;

export function createObservableStore<T>(init: StoreInit<T>) {
  return createStore<T>()(subscribeWithSelector(init));
}

export type ObservableStore<T> = ReturnType<typeof createObservableStore<T>>;

// A store whose chosen fields are written to storage after every change and
// read back when it is created. The persistence layer's own API (manual
// rehydration and the like) is not needed, hence the plain store type.
export function createPersistedStore<T, Stored>(
  init: StateCreator<T, [...WithSelectors, ["zustand/persist", unknown]], []>,
  options: PersistOptions<T, Stored>,
): ObservableStore<T> {
  const withStorage = persist<T, WithSelectors, [], Stored>(init, options);
  return createObservableStore<T>(withStorage as unknown as StoreInit<T>);
}

// Re-renders the component only when the selected value changes (Object.is).
export function useStoreValue<T, U>(store: StoreApi<T>, select: (state: T) => U): U {
  return useStore(store, select);
}

// For selectors that build a new object: compared field by field.
export function useStoreFields<T, U extends object>(store: StoreApi<T>, select: (state: T) => U): U {
  return useStore(store, useShallow(select));
}
