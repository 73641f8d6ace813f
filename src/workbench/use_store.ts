// Components read store fields through this one hook: it re-renders the
// component only when the selected value changes (compared with Object.is,
// or shallowly for selectors that build a new object).
import { useStore } from "zustand";
import { useShallow } from "zustand/react/shallow";
import type { StoreApi } from "zustand/vanilla";

export function useStoreValue<T, U>(store: StoreApi<T>, select: (state: T) => U): U {
  return useStore(store, select);
}

export function useStoreFields<T, U extends object>(store: StoreApi<T>, select: (state: T) => U): U {
  return useStore(store, useShallow(select));
}
