// Keeps a failing view from blanking the window: the frame stays and the main area shows the
// general error text until another view is shown.
import { Component, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';

function ViewError() {
  const { t } = useTranslation();
  return (
    <p role="alert" className="p-10 text-muted">
      {t('errors.unknown')}
    </p>
  );
}

export class ViewErrorBoundary extends Component<{ children: ReactNode }, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? <ViewError /> : this.props.children;
  }
}
