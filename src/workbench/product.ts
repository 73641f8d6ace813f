// The product's own name and version, shown in the toolbar and the help
// dialog; one place so the two never drift apart.
export const PRODUCT_NAME = "Velora MD";
export const PRODUCT_VERSION = "v0.3.0";
export const PRODUCT_SITE = "https://velora-md.example/";
