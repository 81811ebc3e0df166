#include "runner/quicklook/QuickLookCoordinator.h"

#include "ground/logging/LogCategories.h"
#include "runner/quicklook/QuickLookWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace zorvik {

QuickLookCoordinator::QuickLookCoordinator(QObject* parent)
    : QObject(parent), window_(std::make_unique<QuickLookWindow>()) {
    connect(window_.get(), &QWindow::visibleChanged, this,
            &QuickLookCoordinator::visibilityChanged);
}

QuickLookCoordinator::~QuickLookCoordinator() {
    // A preview nobody will see is not worth reading to the end.
    loader_.stop();
}

void QuickLookCoordinator::present(const QString& path, QWindow* above) {
    const quint64 generation = ++generation_;
    closeCallbackArmed_ = true;
    QPointer<QWindow> panel(above);
    loader_.run([path] { return QuickLookContent::load(path); })
        .then(this,
              [this, generation, panel](QuickLookContent content) {
                  if (generation != generation_)
                      return; // a later presentation replaced this one
                  window_->setContent(std::move(content));
                  if (!window_->isVisible()) {
                      // A transient of the panel: the window manager keeps it above the panel.
                      window_->setTransientParent(panel);
                      if (QScreen* screen =
                              panel ? panel->screen() : QGuiApplication::primaryScreen()) {
                          QRect frame(QPoint(0, 0), window_->size());
                          frame.moveCenter(screen->availableGeometry().center());
                          window_->setGeometry(frame);
                      }
                      window_->show();
                  }
                  window_->raise();
                  window_->requestActivate();
                  qCInfo(lcQuickLook).noquote() << "[QuickLook] vista previa mostrada";
                  emit presented();
              })
        .onFailed(this, [] { qCWarning(lcQuickLook).noquote() << "[QuickLook] no se pudo leer"; });
}

void QuickLookCoordinator::visibilityChanged(bool visible) {
    if (visible || !closeCallbackArmed_)
        return;
    closeCallbackArmed_ = false;
    if (onPanelClosed)
        onPanelClosed();
}

} // namespace zorvik
