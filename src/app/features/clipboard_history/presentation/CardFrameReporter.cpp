/*
 * schedule() arms one single-shot frameSwapped handler and requests a repaint. Once the frame is
 * swapped, the handler clears the flag and calls report(), which maps each area into root
 * coordinates through frames() and sends them on the engine's channel.
 */
#include "app/features/clipboard_history/presentation/CardFrameReporter.h"

#include "app/core/engine/AppEngine.h"
#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"

#include <QPointer>
#include <QQuickWindow>

namespace zorvik {

void CardFrameReporter::schedule() {
    if (scheduled_ || !window())
        return;
    scheduled_ = true;
    QPointer<CardFrameReporter> self(this);
    connect(
        window(), &QQuickWindow::frameSwapped, this,
        [self] {
            if (!self)
                return;
            // The flag is cleared before report(), so a schedule() made during the report arms the
            // next frame.
            self->scheduled_ = false;
            self->report();
        },
        Qt::SingleShotConnection);
    // update() asks for a new frame, so frameSwapped fires even when nothing else changed.
    window()->update();
}

CardFrames CardFrameReporter::frames() const {
    CardFrames frames{{}, kCornerRadius};
    for (const QVariant& value : areas_) {
        const auto* area = qobject_cast<QQuickItem*>(value.value<QObject*>());
        if (!area || !area->isVisible() || area->width() <= 0 || area->height() <= 0)
            continue;
        frames.rects.append(
            area->mapRectToItem(root_, QRectF(0, 0, area->width(), area->height())));
    }
    return frames;
}

void CardFrameReporter::report() {
    // No report is sent while the root is missing or has no size; the flag is already clear, so a
    // later schedule() tries again.
    if (!root_ || root_->width() <= 0 || root_->height() <= 0)
        return;
    AppEngine* engine = AppEngine::of(qmlEngine(this));
    if (!engine)
        return;
    // A report the host cannot take is dropped: the next one replaces it anyway.
    engine->channel().invokeMethod(QString::fromLatin1(MenuMethods::kClipboardUpdateCardFrames),
                                   frames().toMap());
}

} // namespace zorvik
