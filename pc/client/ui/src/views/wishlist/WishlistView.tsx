// Placeholder until the view is built: its route shows its heading only.
import { useTranslation } from 'react-i18next';

export function WishlistView() {
  const { t } = useTranslation();
  return <h1 className="sr-only">{t('nav.wishlist')}</h1>;
}
