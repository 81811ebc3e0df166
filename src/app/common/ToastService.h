#pragma once

#include "app/common/Toast.h"

#include <QObject>

#include <optional>

namespace zorvik {

class AppEngine;

// Short messages over the engine's window, one at a time: a new toast replaces the current one
// at once, and toasts never queue. The QML overlay draws the current toast and reports its end
// through remove().
class ToastService : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY currentChanged)
    Q_PROPERTY(int serial READ serial NOTIFY currentChanged)
    Q_PROPERTY(QString message READ message NOTIFY currentChanged)
    Q_PROPERTY(QColor background READ background NOTIFY currentChanged)
    Q_PROPERTY(int duration READ duration NOTIFY currentChanged)
    Q_PROPERTY(bool showAtTop READ showAtTop NOTIFY currentChanged)
public:
    static const QColor kSuccessColor;
    static const QColor kErrorColor;
    static const QColor kWarningColor;
    static const QColor kInfoColor;
    static constexpr int kSuccessDurationMs = 2000;
    static constexpr int kErrorDurationMs = 3000;
    static constexpr int kWarningDurationMs = 2000;
    static constexpr int kInfoDurationMs = 2000;

    // The engine's one toast service, created on first use.
    static ToastService& instance(AppEngine& engine);

    ToastService() = default;

    virtual void showSuccess(const QString& message);
    virtual void showError(const QString& message);
    virtual void showWarning(const QString& message);
    virtual void showInfo(const QString& message, bool showAtTop = false);

    // Called by the window's overlay when it appears and goes: toasts asked for while no overlay
    // draws them are dropped.
    Q_INVOKABLE void attachOverlay();
    Q_INVOKABLE void detachOverlay();
    // The removal callback of the toast with this serial: a toast that was replaced meanwhile
    // leaves its successor alone.
    Q_INVOKABLE void remove(int serial);

    const std::optional<Toast>& current() const { return current_; }
    bool active() const { return current_.has_value(); }
    int serial() const { return current_ ? current_->serial : 0; }
    QString message() const { return current_ ? current_->message : QString(); }
    QColor background() const { return current_ ? current_->background : QColor(); }
    int duration() const { return current_ ? current_->durationMs : 0; }
    bool showAtTop() const { return current_ && current_->showAtTop; }

signals:
    void currentChanged();

protected:
    void _showToast(const QString& message, const QColor& colour, int durationMs, bool showAtTop);

private:
    int overlays_ = 0;
    std::optional<Toast> current_;
    int lastSerial_ = 0;
};

} // namespace zorvik
