// Catalogue pictures: the store web site's placeholder pictures are shipped inside the client, and
// the smaller variants of a cover or screenshot are derived from its path.
import { storeWebBase } from '../bridge/sites';

const embeddedFolder = '/placeholders/';
const remotePlaceholders = storeWebBase + embeddedFolder;

/** A picture under the store web site's placeholder folder becomes the client's own copy. */
export function localizeImageUrl(url: string): string {
  return url.startsWith(remotePlaceholders)
    ? embeddedFolder + url.slice(remotePlaceholders.length)
    : url;
}

export interface DerivedPictures {
  /** Portrait 3:4 cover for cards. */
  thumb?: string;
  /** Very small cover for the ambient background. */
  tiny?: string;
  /** Small first screenshot for slide thumbnails. */
  shotThumb?: string;
}

/** The variants that exist only for embedded pictures (paths already localised). */
export function derivedPictures(cover: string, firstScreenshot: string | undefined): DerivedPictures {
  const pictures: DerivedPictures = {};
  if (cover.startsWith(embeddedFolder)) {
    pictures.thumb = cover.replace('/covers/', '/covers-small/');
    pictures.tiny = cover.replace('/covers/', '/tiny/');
  }
  if (firstScreenshot?.startsWith(`${embeddedFolder}shots/`)) {
    pictures.shotThumb = firstScreenshot.replace('/shots/', '/shots-small/');
  }
  return pictures;
}
