#pragma once

#include "app/features/settings/data/HotkeysNativeDataSource.h"

namespace zorvik {

class MenuChannelRouter;

// Over the menu channel. A null answer is an empty list or map (for a recording: a cancellation).
class HotkeysNativeDataSourceImpl : public HotkeysNativeDataSource {
public:
    explicit HotkeysNativeDataSourceImpl(MenuChannelRouter& router) : router_(router) {}

    QFuture<QVariantList> hotkeysGet() override;
    QFuture<QVariantMap> hotkeyStartRecording(int id) override;
    QFuture<void> hotkeyCancelRecording() override;
    QFuture<QVariantMap> hotkeySet(int id, int keyCode, int modifiers) override;
    QFuture<QVariantMap> hotkeyReset(int id) override;
    QFuture<QVariantList> hotkeysResetAll() override;

private:
    QFuture<QVariantList> list(const char* method);
    QFuture<QVariantMap> map(const char* method, const QVariantMap& arguments,
                             const QVariantMap& whenNull = {});

    MenuChannelRouter& router_;
};

} // namespace zorvik
