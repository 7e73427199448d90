import { describe, expect, it } from 'vitest';
import { codeText, errorText } from './errors';

const unknown = 'Une erreur inattendue est survenue.';

describe('errorText', () => {
  it.each([
    ['a known code', 'api_unreachable', 'Impossible de joindre le serveur. Vérifie ta connexion internet.'],
    ['a server code', 'insufficient_balance', 'Solde insuffisant. La recharge par mobile money arrive bientôt.'],
    ['internal_error', 'internal_error', unknown],
    ['an unknown code', 'no_such_code', unknown],
    ['an Error object', new Error('api_error'), unknown],
    ['an inherited property name', 'constructor', unknown],
    ['another inherited name', '__proto__', unknown],
    ['a key path with a dot', 'friends.errors.user_not_found', unknown],
    ['a namespace separator', 'translation:errors.api_error', unknown],
    ['a shell refusal', 'commande plugin:window|maximize non autorisée', unknown],
    ['null', null, unknown],
    ['undefined', undefined, unknown],
    ['an object without a text form', Object.create(null), unknown],
  ])('%s', (_, value, text) => {
    expect(errorText(value)).toBe(text);
  });
});

describe('codeText', () => {
  it('tries the groups in order, then the fallback', () => {
    const friends = ['friends.errors', 'errors'] as const;
    expect(codeText('unauthorized', friends, 'errors.unknown')).toBe('Connecte-toi pour voir tes amis.');
    expect(codeText('unauthorized', ['errors'], 'errors.unknown')).toBe('Ta session a expiré. Reconnecte-toi.');
    expect(codeText('api_error', friends, 'errors.unknown')).toBe(
      'Le serveur a rencontré un problème. Réessaie dans un instant.',
    );
    expect(codeText('Refusé', ['errors'], 'errors.tray_save')).toBe(
      "Impossible d'enregistrer le réglage de fermeture.",
    );
  });
});
