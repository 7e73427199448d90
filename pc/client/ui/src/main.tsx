// Start-up, in order: texts, the rule of held keys, cached catalogue, first render, then the
// catalogue refresh.
import './styles/index.css';
import './i18n/setup';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppShell } from './app/AppShell';
import { createCatalog } from './catalog/catalog';
import { ignoreHeldKeys } from './ui/heldKeys';

// Before any other listener: a held Enter must not press a control again.
ignoreHeldKeys();

const catalog = createCatalog();
catalog.loadCached();

const root = document.getElementById('root');
if (!root) throw new Error('Élément racine introuvable.');
createRoot(root).render(
  <StrictMode>
    <AppShell catalog={catalog} />
  </StrictMode>,
);

// The store hears of a replaced catalogue through its subscription.
void catalog.refresh();
