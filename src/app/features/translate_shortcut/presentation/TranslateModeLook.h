#pragma once

#include "channel/TranslateMode.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

namespace zorvik {

// What the panel shows for its mode: the header's icon and title, the accent of the icon, the
// section labels and the main button, and the texts of the result, loading and empty states.
class TranslateModeLook : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The translate controller owns the look of its mode")
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QString resultLabel READ resultLabel NOTIFY changed)
    Q_PROPERTY(QString workingText READ workingText NOTIFY changed)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
public:
    struct Row {
        TranslateMode mode;
        const char* icon;
        const char* title;
        QRgb accent;
        const char* resultLabel;
        const char* workingText;
        const char* emptyText;
    };

    void setMode(TranslateMode mode);

    QString icon() const { return QString::fromUtf8(row_->icon); }
    QString title() const { return QString::fromUtf8(row_->title); }
    QColor accent() const { return QColor::fromRgb(row_->accent); }
    QString resultLabel() const { return QString::fromUtf8(row_->resultLabel); }
    QString workingText() const { return QString::fromUtf8(row_->workingText); }
    QString emptyText() const { return QString::fromUtf8(row_->emptyText); }

signals:
    void changed();

private:
    static const Row& rowFor(TranslateMode mode);

    const Row* row_ = &rowFor(TranslateMode::Translate);
};

} // namespace zorvik
