// The friends requests, all through the one native command. User names and search texts are
// percent-encoded into the paths.
import { invoke } from '../bridge/native';

export type Method = 'GET' | 'POST' | 'PUT' | 'DELETE';

/** Sends one request; resolves with the server's JSON (null for no content), rejects with a code. */
export function friendsApi(method: Method, path: string, body: unknown = null): Promise<unknown> {
  return invoke('friends_api', { method, path, body });
}

const friendPath = (username: string) => `/api/v1/me/friends/${encodeURIComponent(username)}`;
const blockPath = (username: string) => `/api/v1/me/blocks/${encodeURIComponent(username)}`;

export const friendsRequests = {
  overview: () => friendsApi('GET', '/api/v1/me/friends'),
  suggestions: () => friendsApi('GET', '/api/v1/me/friends/suggestions'),
  search: (query: string) => friendsApi('GET', `/api/v1/users/search?q=${encodeURIComponent(query)}`),
  add: (username: string) => friendsApi('POST', '/api/v1/me/friends', { username }),
  accept: (username: string) => friendsApi('POST', `${friendPath(username)}/accept`),
  /** Refuse or cancel a request, or remove a friend. */
  remove: (username: string) => friendsApi('DELETE', friendPath(username)),
  block: (username: string) => friendsApi('PUT', blockPath(username)),
  unblock: (username: string) => friendsApi('DELETE', blockPath(username)),
  invite: () => friendsApi('GET', '/api/v1/me/friends/invite'),
  newInvite: () => friendsApi('POST', '/api/v1/me/friends/invite'),
};
