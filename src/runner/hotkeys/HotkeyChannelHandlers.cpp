#include "runner/hotkeys/HotkeyChannelHandlers.h"

#include "channel/ChannelArguments.h"
#include "channel/HotkeyKeys.h"
#include "channel/HotkeyRecording.h"
#include "channel/HotkeyRow.h"
#include "channel/MenuMethods.h"
#include "channel/hotkeys/HotkeyTable.h"
#include "ground/logging/LogCategories.h"
#include "runner/hotkeys/HotkeyManager.h"

#include <limits>

namespace zorvik {
namespace {

namespace Key = HotkeyKeys;

std::optional<HotkeyId> idArgument(const ChannelArguments& arguments) {
    const std::optional<qint64> value = arguments.optionalInteger(Key::kId);
    return value ? HotkeyTable::idFromInt(*value) : std::nullopt;
}

std::optional<quint32> unsigned32Argument(const ChannelArguments& arguments, const char* key) {
    const std::optional<qint64> value = arguments.optionalInteger(key);
    if (!value || *value < 0 || *value > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return quint32(*value);
}

MethodResult argumentError(const char* message) {
    return MethodResult::error(ChannelErrorCode::Invalid, QString::fromUtf8(message));
}

MethodResult errorReply(HotkeyError error, HotkeyId id) {
    const QVariant details = qint64(id);
    switch (error) {
    case HotkeyError::duplicate:
        return MethodResult::error(ChannelErrorCode::Duplicate,
                                   QStringLiteral("Ese combo ya está asignado a otro atajo."),
                                   details);
    case HotkeyError::invalid:
        return MethodResult::error(
            ChannelErrorCode::Invalid,
            QStringLiteral("El combo debe incluir ⌘, ⌃ u ⌥ — Shift solo no alcanza."), details);
    case HotkeyError::registrationFailed:
        return MethodResult::error(
            ChannelErrorCode::RegistrationFailed,
            QStringLiteral("No se pudo registrar el atajo con macOS. Se mantuvo el anterior."),
            details);
    }
    return MethodResult::error(ChannelErrorCode::Invalid, QString(), details);
}

} // namespace

HotkeyChannelHandlers::HotkeyChannelHandlers(HotkeyManager& manager) : manager_(manager) {}

bool HotkeyChannelHandlers::handle(const MethodCall& call, const MethodChannel::Reply& answer) {
    const QString& method = call.method;
    if (method == QLatin1String(MenuMethods::kHotkeysGet)) {
        answer(MethodResult::success(allConfigsPayload()));
    } else if (method == QLatin1String(MenuMethods::kHotkeyStartRecording)) {
        startRecording(call, answer);
    } else if (method == QLatin1String(MenuMethods::kHotkeyCancelRecording)) {
        cancelRecording(answer);
    } else if (method == QLatin1String(MenuMethods::kHotkeySet)) {
        set(call, answer);
    } else if (method == QLatin1String(MenuMethods::kHotkeyReset)) {
        reset(call, answer);
    } else if (method == QLatin1String(MenuMethods::kHotkeysResetAll)) {
        manager_.resetAll();
        answer(MethodResult::success(allConfigsPayload()));
    } else {
        return false;
    }
    return true;
}

std::optional<QVariantMap> HotkeyChannelHandlers::configPayload(HotkeyId id) const {
    const auto it = manager_.configs().constFind(id);
    if (it == manager_.configs().cend())
        return std::nullopt;
    return HotkeyRow{qint64(id), it->keyCode, it->modifiers,
                     manager_.displayString(it->keyCode, it->modifiers),
                     HotkeyManager::defaults().value(id) == *it}
        .toMap();
}

QVariantList HotkeyChannelHandlers::allConfigsPayload() const {
    QVariantList list;
    for (const HotkeyId id : manager_.configs().keys())
        list.append(*configPayload(id));
    return list;
}

void HotkeyChannelHandlers::startRecording(const MethodCall& call,
                                           const MethodChannel::Reply& answer) {
    // The id is only checked: the recording captures a combination, whichever row asked.
    if (!idArgument(ChannelArguments(call.arguments))) {
        answer(argumentError("hotkeyStartRecording requiere un id válido"));
        return;
    }
    manager_.startRecording(kRecordingTimeout, [answer](const HotkeyRecording& result) {
        answer(MethodResult::success(result.toMap()));
    });
}

void HotkeyChannelHandlers::cancelRecording(const MethodChannel::Reply& answer) {
    if (const std::optional<QUuid> token = manager_.recordingToken())
        manager_.resolveRecording(*token, HotkeyRecording::cancellation());
    answer(MethodResult::success());
}

void HotkeyChannelHandlers::set(const MethodCall& call, const MethodChannel::Reply& answer) {
    const ChannelArguments arguments(call.arguments);
    const std::optional<HotkeyId> id = idArgument(arguments);
    const std::optional<quint32> keyCode = unsigned32Argument(arguments, Key::kKeyCode);
    const std::optional<quint32> modifiers = unsigned32Argument(arguments, Key::kModifiers);
    // Bits beyond the four modifiers cannot be registered or displayed.
    if (!id || !keyCode || !modifiers ||
        !HotkeyConfig{*keyCode, *modifiers}.hasOnlyKnownModifiers()) {
        answer(argumentError("hotkeySet requiere id/keyCode/modifiers válidos"));
        return;
    }
    answerChange(
        *id,
        [&] {
            return manager_.set(*id, {*keyCode, *modifiers});
        },
        answer);
}

void HotkeyChannelHandlers::reset(const MethodCall& call, const MethodChannel::Reply& answer) {
    const std::optional<HotkeyId> id = idArgument(ChannelArguments(call.arguments));
    if (!id) {
        answer(argumentError("hotkeyReset requiere un id válido"));
        return;
    }
    answerChange(
        *id, [&] { return manager_.reset(*id); }, answer);
}

template <typename Change>
void HotkeyChannelHandlers::answerChange(HotkeyId id, Change change,
                                         const MethodChannel::Reply& answer) {
    std::optional<HotkeyError> error;
    try {
        error = change();
    } catch (const std::exception& e) {
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] cambio de atajo fallido:" << e.what();
        answer(MethodResult::error(ChannelErrorCode::Invalid, QString::fromUtf8(e.what()),
                                   qint64(id)));
        return;
    }
    if (error) {
        answer(errorReply(*error, id));
        return;
    }
    answer(MethodResult::success(configPayload(id).value_or(QVariantMap())));
}

} // namespace zorvik
