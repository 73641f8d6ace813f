import { defineConfig, type Plugin } from "vite";
import react from "@vitejs/plugin-react";
import { CMAKE_LISTS, readProjectVersion } from "./tools/project_version";

// The page is built into build/page and compiled into the host from there.
// One style sheet and two scripts: the small entry (start.ts), which lets the
// start frame in index.html be painted first, and the application it loads
// after that frame (main.tsx and everything it imports).
//
// `vite build --mode bench` builds the page the editor benchmark runs in,
// into build/editor-bench/page: the same page whose entry also puts the
// benchmark's editor builders on window (src/bench/bench_entry.ts).
const PROGRAM_ENTRY = "../workbench/shell/start.ts";
const BENCH_ENTRY = "../bench/bench_entry.ts";

function benchEntry(): Plugin {
  return {
    name: "velora-bench-entry",
    transformIndexHtml: {
      order: "pre",
      handler(html) {
        if (!html.includes(PROGRAM_ENTRY)) throw new Error(`index.html does not load ${PROGRAM_ENTRY}`);
        return html.replace(PROGRAM_ENTRY, BENCH_ENTRY);
      },
    },
  };
}

// The version comes from CMakeLists.txt: a watching build starts over when
// that file changes.
function versionSource(): Plugin {
  return {
    name: "velora-version-source",
    buildStart() {
      this.addWatchFile(CMAKE_LISTS);
    },
  };
}

export default defineConfig(({ mode }) => {
  const bench = mode === "bench";
  return {
    root: "src/assets",
    publicDir: "public",
    base: "/",
    plugins: bench ? [react(), benchEntry(), versionSource()] : [react(), versionSource()],
    define: { __VELORA_VERSION__: JSON.stringify(readProjectVersion()) },
    build: {
      outDir: bench ? "../../build/editor-bench/page" : "../../build/page",
      emptyOutDir: true,
      assetsInlineLimit: 0,
      modulePreload: false,
      cssCodeSplit: false,
      sourcemap: false,
    },
  };
});
