#include "runner/status/SettingsShortcutHint.h"

#include "ground/keys/ModifierBits.h"
#include "platform/KeyValueStore.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zorvik {

KeyEquivalent SettingsShortcutHint::read(const KeyValueStore& preferences) {
    const KeyEquivalent fallback{QStringLiteral(","), ModifierBits::kCommand};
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
        hint.modifiers |= ModifierBits::kCommand;
    if (flag("shift"))
        hint.modifiers |= ModifierBits::kShift;
    if (flag("alt"))
        hint.modifiers |= ModifierBits::kOption;
    if (flag("control"))
        hint.modifiers |= ModifierBits::kControl;
    return hint;
}

} // namespace zorvik
