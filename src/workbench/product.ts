// The product's own name and version, shown in the toolbar and the help
// dialog; one place so the two never drift apart. The version is the
// project's, from CMakeLists.txt (put in by the build as __VELORA_VERSION__).
export const PRODUCT_NAME = "Velora MD";
export const PRODUCT_VERSION = `v${__VELORA_VERSION__}`;
export const PRODUCT_SITE = "https://velora-md.example/";
