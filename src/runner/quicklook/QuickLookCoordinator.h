#pragma once

#include "ground/async/SerialWorker.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

namespace zorvik {

class QuickLookWindow;

// Shows one file in the preview window on behalf of the clipboard panel, above it, and tells
// its owner once when the preview goes, however it was closed. A previewed file is only read
// by the preview itself, never handed to another program.
class QuickLookCoordinator : public QObject {
    Q_OBJECT
public:
    explicit QuickLookCoordinator(QObject* parent = nullptr);
    ~QuickLookCoordinator() override;

    // Loads the file off the GUI thread, then shows it; a preview already open switches to it.
    void present(const QString& path, QWindow* above = nullptr);

    // Called once for each presentation when the preview window hides.
    std::function<void()> onPanelClosed;

    QuickLookWindow& window() const { return *window_; }

signals:
    // The content of the latest presentation is on screen.
    void presented();

private:
    void visibilityChanged(bool visible);

    std::unique_ptr<QuickLookWindow> window_;
    quint64 generation_ = 0;
    bool closeCallbackArmed_ = false;
    // Reads the files; last, so that it stops before the window goes.
    SerialWorker loader_{QStringLiteral("quick-look")};
};

} // namespace zorvik
