// The project version ("0.3.0"), put in by the page's build and its tests
// from the root CMakeLists.txt (tools/project_version.ts).
declare const __VELORA_VERSION__: string;
