#include "runner/status/SettingsShortcutHint.h"

#include "platform/KeyValueStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zorvik {

KeyEquivalent SettingsShortcutHint::read(const KeyValueStore& preferences) {
    const KeyEquivalent fallback{QStringLiteral(","), HotkeyConfig::kCommand};
    const QVariant stored = preferences.value(QString::fromLatin1(kPreferencesKey));
    if (stored.typeId() != QMetaType::QString)
        return fallback;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8());
    if (!document.isObject())
        return fallback;
    const QJsonObject object = document.object();
    const auto flag = [&object](const char* name) {
        return object.value(name) == QJsonValue(true);
    };
    KeyEquivalent hint;
    hint.key = object.value("keyChar").toString();
    if (flag("meta"))
        hint.modifiers |= HotkeyConfig::kCommand;
    if (flag("shift"))
        hint.modifiers |= HotkeyConfig::kShift;
    if (flag("alt"))
        hint.modifiers |= HotkeyConfig::kOption;
    if (flag("control"))
        hint.modifiers |= HotkeyConfig::kControl;
    return hint;
}

} // namespace zorvik
