// Start-up, in order: texts, cached catalogue, first render, then the catalogue refresh.
import './styles/index.css';
import './i18n/setup';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { AppShell } from './app/AppShell';
import { getApiBase } from './bridge/apiBase';
import { catalogUpdatedEvent, loadCachedCatalog, refreshCatalog } from './catalog/catalog';

loadCachedCatalog();

const root = document.getElementById('root');
if (!root) throw new Error('Élément racine introuvable.');
createRoot(root).render(
  <StrictMode>
    <AppShell />
  </StrictMode>,
);

void refreshCatalog().then((changed) => {
  if (changed) window.dispatchEvent(new Event(catalogUpdatedEvent));
});

// The API base is fixed for the page's life: ask for it now, without waiting for it.
void getApiBase();
