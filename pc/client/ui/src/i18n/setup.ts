import i18n from 'i18next';
import { initReactI18next } from 'react-i18next';
import { fr } from './fr';

// Set up synchronously when the module loads, before the first drawing. Values are put in as
// they come: components show texts as plain text, so nothing is escaped here.
void i18n.use(initReactI18next).init({
  lng: 'fr',
  fallbackLng: 'fr',
  supportedLngs: ['fr'],
  ns: ['translation'],
  defaultNS: 'translation',
  resources: { fr: { translation: fr } },
  initAsync: false,
  nsSeparator: false,
  keySeparator: '.',
  interpolation: { escapeValue: false, prefix: '{{', suffix: '}}' },
  returnNull: false,
});

export { i18n };
