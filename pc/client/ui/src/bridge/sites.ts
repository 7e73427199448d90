// Addresses of the store's servers. The API base must equal the native side's built-in default.

/** The store's web site: scheme and host, no trailing slash. */
export const storeWebBase = 'https://zumistore.mg';

/** The API base URL when the native side gives none. */
export const defaultApiBase = 'https://api.zumistore.mg';
