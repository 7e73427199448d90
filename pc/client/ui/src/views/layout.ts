// Spacing and grids shared by several views.

/** The list views (catalogue, library, downloads, wishlist): 32 px padding and between blocks. */
export const listViewPage = 'space-y-8 p-8';

/**
 * Catalogue and wishlist cards (`CardGrid`): equal columns of at least 180 px, 20 px apart, rows
 * 32 px apart (the numbers of gridWindow.ts). Once its width is known, the grid is given its
 * count of columns.
 */
export const cardGrid = 'grid grid-cols-[repeat(auto-fill,minmax(180px,1fr))] items-start gap-x-5 gap-y-8';

/** A view's centred line when it has nothing to list. */
export const emptyText = 'py-20 text-center text-muted';
