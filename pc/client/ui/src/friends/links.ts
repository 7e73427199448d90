// Store web pages of the friends panel.
import { openInBrowser } from '../bridge/browser';
import { storeWebBase } from '../bridge/sites';

/** The link that makes whoever opens it a friend. */
export const invitationLink = (code: string) => `${storeWebBase}/fr/pc/amis/invitation/${encodeURIComponent(code)}`;

/** Opens a player's public profile in the browser. */
export const openPlayerProfile = (username: string) =>
  openInBrowser(`${storeWebBase}/fr/pc/joueur/${encodeURIComponent(username)}`);
