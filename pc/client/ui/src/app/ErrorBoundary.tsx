// Keeps a failure from blanking the window: the part that failed shows the general error text in
// its place. Each view has one, which starts over with the view; one more stands above the frame.
import { Component, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';

function ErrorText({ className }: { className: string }) {
  const { t } = useTranslation();
  return (
    <p role="alert" className={`p-10 text-muted ${className}`}>
      {t('errors.unknown')}
    </p>
  );
}

interface ErrorBoundaryProps {
  children: ReactNode;
  /** Places the error text. */
  className?: string;
}

export class ErrorBoundary extends Component<ErrorBoundaryProps, { failed: boolean }> {
  state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  render() {
    return this.state.failed ? <ErrorText className={this.props.className ?? ''} /> : this.props.children;
  }
}
