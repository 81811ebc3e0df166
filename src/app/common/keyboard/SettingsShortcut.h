#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace zorvik {

struct KeyPress;

// The in-app shortcut that opens the settings drawer, as the screens that show it or match keys
// against it see it. The settings feature owns and records it.
class SettingsShortcut : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings feature owns it")
public:
    using QObject::QObject;

    // The combination as the caps show it, such as "⌘,".
    virtual QString display() const = 0;
    // With the modifiers held at the moment of the key.
    virtual bool matchesOpenSettings(const KeyPress& key) const = 0;

signals:
    void shortcutChanged();
};

} // namespace zorvik
