/*
 * Calls the host's six hot-key methods over the menu channel router. Two helpers shape the
 * answers. list turns the raw answer into a list through listOrEmpty, and map passes it through
 * mapOr with a fallback map used for null. Integer arguments are widened to qint64 before they go
 * into the argument map.
 */
#include "app/features/settings/data/HotkeysNativeDataSourceImpl.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "channel/HotkeyKeys.h"
#include "channel/HotkeyRecording.h"
#include "channel/MenuMethods.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {

namespace Key = HotkeyKeys;

// The method name is built once and captured by value, because the continuation runs after this
// function has returned.
QFuture<QVariantList> HotkeysNativeDataSourceImpl::list(const char* method) {
    const QString name = QString::fromLatin1(method);
    return router_.invoke(name).then([name](const QVariant& answer) {
        return StrictChannelArguments::listOrEmpty(answer, name);
    });
}

QFuture<QVariantMap> HotkeysNativeDataSourceImpl::map(const char* method,
                                                      const QVariantMap& arguments,
                                                      const QVariantMap& whenNull) {
    const QString name = QString::fromLatin1(method);
    // whenNull is captured by value, so the fallback outlives the caller's argument, which is
    // often a temporary.
    return router_.invoke(name, arguments).then([name, whenNull](const QVariant& answer) {
        return StrictChannelArguments::mapOr(answer, name, whenNull);
    });
}

QFuture<QVariantList> HotkeysNativeDataSourceImpl::hotkeysGet() {
    return list(MenuMethods::kHotkeysGet);
}

QFuture<QVariantMap> HotkeysNativeDataSourceImpl::hotkeyStartRecording(int id) {
    // A null answer to a recording request reads as the host's cancellation record, so the
    // repository sees a cancelled outcome rather than an empty map.
    return map(MenuMethods::kHotkeyStartRecording, {{Key::kId, qint64(id)}},
               HotkeyRecording::cancellation().toMap());
}

QFuture<void> HotkeysNativeDataSourceImpl::hotkeyCancelRecording() {
    // The answer carries nothing of use. The empty continuation turns the future into
    // QFuture<void>, and a failure of the call still reaches the caller.
    return router_.invoke(QString::fromLatin1(MenuMethods::kHotkeyCancelRecording))
        .then([](const QVariant&) {});
}

QFuture<QVariantMap> HotkeysNativeDataSourceImpl::hotkeySet(int id, int keyCode, int modifiers) {
    // set and reset pass no fallback, so a null answer becomes an empty map, which
    // HotkeyModel::fromMap then rejects.
    return map(MenuMethods::kHotkeySet, {{Key::kId, qint64(id)},
                                         {Key::kKeyCode, qint64(keyCode)},
                                         {Key::kModifiers, qint64(modifiers)}});
}

QFuture<QVariantMap> HotkeysNativeDataSourceImpl::hotkeyReset(int id) {
    return map(MenuMethods::kHotkeyReset, {{Key::kId, qint64(id)}});
}

QFuture<QVariantList> HotkeysNativeDataSourceImpl::hotkeysResetAll() {
    return list(MenuMethods::kHotkeysResetAll);
}

} // namespace zorvik
