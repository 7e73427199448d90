// Placeholder until the view is built: its route shows its heading only.
import { useTranslation } from 'react-i18next';

export function HomeView() {
  const { t } = useTranslation();
  return <h1 className="sr-only">{t('nav.home')}</h1>;
}
