#include "app/features/settings/domain/LocalShortcut.h"

#include "app/core/utils/OrderedJsonObject.h"
#include "app/features/settings/domain/LogicalKey.h"
#include "channel/ChannelArguments.h"

#include <QStringList>

#include <stdexcept>

namespace zorvik {
namespace {

QString glyph(qint64 keyId) {
    switch (keyId) {
    case LogicalKey::kSpace:
        return QStringLiteral("Space");
    case LogicalKey::kEscape:
        return QStringLiteral("Esc");
    case LogicalKey::kBackspace:
        return QStringLiteral("⌫");
    case LogicalKey::kEnter:
        return QStringLiteral("↵");
    case LogicalKey::kArrowUp:
        return QStringLiteral("↑");
    case LogicalKey::kArrowDown:
        return QStringLiteral("↓");
    case LogicalKey::kArrowLeft:
        return QStringLiteral("←");
    case LogicalKey::kArrowRight:
        return QStringLiteral("→");
    default:
        break;
    }
    const std::optional<QString> label = LogicalKey::label(keyId);
    if (!label)
        return QStringLiteral("?");
    return label->size() == 1 ? label->toUpper() : *label;
}

bool requiredBool(const QVariantMap& map, const char* key) {
    const QVariant value = map.value(QLatin1String(key));
    if (value.typeId() != QMetaType::Bool)
        throw std::invalid_argument(std::string("localShortcut: no boolean ") + key);
    return value.toBool();
}

// JSON numbers arrive as doubles; an id is one only when it is integral.
qint64 requiredKeyId(const QVariantMap& map) {
    const QVariant value = map.value(QStringLiteral("keyId"));
    if (const std::optional<qint64> integer = ChannelArguments::integerValue(value))
        return *integer;
    if (value.typeId() == QMetaType::Double) {
        const double number = value.toDouble();
        if (number == double(qint64(number)))
            return qint64(number);
    }
    throw std::invalid_argument("localShortcut: no integer keyId");
}

} // namespace

LocalShortcut LocalShortcut::openSettingsDefault() {
    return {LogicalKey::kComma, true, false, false, false};
}

QString LocalShortcut::display() const {
    QString text;
    if (control)
        text += QStringLiteral("⌃");
    if (alt)
        text += QStringLiteral("⌥");
    if (shift)
        text += QStringLiteral("⇧");
    if (meta)
        text += QStringLiteral("⌘");
    return text + glyph(keyId);
}

QString LocalShortcut::keyEquivalentCharacter() const {
    if (keyId == LogicalKey::kSpace)
        return QStringLiteral(" ");
    const std::optional<QString> label = LogicalKey::label(keyId);
    return label && label->size() == 1 ? label->toLower() : QString();
}

LocalShortcut LocalShortcut::fromJson(const QVariantMap& map) {
    return {requiredKeyId(map), requiredBool(map, "meta"), requiredBool(map, "shift"),
            requiredBool(map, "alt"), requiredBool(map, "control")};
}

QByteArray LocalShortcut::toJson() const {
    OrderedJsonObject json;
    json.insert(QStringLiteral("keyId"), QJsonValue(keyId))
        .insert(QStringLiteral("meta"), meta)
        .insert(QStringLiteral("shift"), shift)
        .insert(QStringLiteral("alt"), alt)
        .insert(QStringLiteral("control"), control)
        .insert(QStringLiteral("keyChar"), keyEquivalentCharacter());
    return json.toJson();
}

const QStringList& LocalShortcut::reservedDisplays() {
    static const QStringList reserved{"⌘Q",   "⌘/", "⌘K", "⌘F", "⌘T", "⌘S",  "⌘E",  "⌘O", "⌘C",
                                      "⌘Esc", "⌘⌫", "⌘↑", "⌘↓", "⌘1", "⌘2",  "⌘3",  "⌘4", "⌘5",
                                      "⌘6",   "⌘7", "⌘8", "⌘9", "⌘0", "⇧⌘E", "⇧⌘I", "⇧⌘⌫"};
    return reserved;
}

std::optional<HotkeySetErrorCode> LocalShortcut::validate() const {
    if (!meta)
        return HotkeySetErrorCode::invalid;
    if (reservedDisplays().contains(display()))
        return HotkeySetErrorCode::duplicate;
    return std::nullopt;
}

} // namespace zorvik
