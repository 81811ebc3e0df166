#pragma once

#include <QFuture>
#include <QVariant>

namespace zorvik {

// The host's six hot-key methods, answers as the channel carries them.
class HotkeysNativeDataSource {
public:
    virtual ~HotkeysNativeDataSource() = default;

    virtual QFuture<QVariantList> hotkeysGet() = 0;
    virtual QFuture<QVariantMap> hotkeyStartRecording(int id) = 0;
    virtual QFuture<void> hotkeyCancelRecording() = 0;
    virtual QFuture<QVariantMap> hotkeySet(int id, int keyCode, int modifiers) = 0;
    virtual QFuture<QVariantMap> hotkeyReset(int id) = 0;
    virtual QFuture<QVariantList> hotkeysResetAll() = 0;
};

} // namespace zorvik
