#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

namespace zorvik {

// Key-cap layout for the screens: the caps of a display text and their widths, which the
// settings drawer and the shortcuts overlay size differently.
class KeyCaps : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QStringList splitDisplay(const QString& display) const;
    Q_INVOKABLE int drawerWidth(const QString& label) const;
    Q_INVOKABLE int overlayWidth(const QString& label) const;
};

} // namespace zorvik
