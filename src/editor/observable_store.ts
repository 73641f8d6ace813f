// The one wrapper around the store library. Every window-wide store is a
// vanilla zustand store with selector subscriptions: any code may read the
// current state, operations replace fields in one step, and subscribers (of
// the whole state, a field, or a derived value with an equality test) are
// called synchronously inside the setter that changed the store.
import { createStore, type StateCreator } from "zustand/vanilla";
import { subscribeWithSelector } from "zustand/middleware";

export type StoreInit<T> = StateCreator<T, [["zustand/subscribeWithSelector", never]], []>;

export function createObservableStore<T>(init: StoreInit<T>) {
  return createStore<T>()(subscribeWithSelector(init));
}

export type ObservableStore<T> = ReturnType<typeof createObservableStore<T>>;
