/*
 * Declares the hot-key repository over a co-owned HotkeysNativeDataSource; each method forwards to
 * the matching host method and maps its answer. outcomeFromMap is public and static, so the
 * recording answer can be parsed without a data source.
 */
#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class HotkeysNativeDataSource;

class HotkeysRepositoryImpl : public HotkeysRepository {
public:
    explicit HotkeysRepositoryImpl(std::shared_ptr<HotkeysNativeDataSource> source)
        : source_(std::move(source)) {}

    QFuture<QList<Hotkey>> getAll() override;
    QFuture<HotkeyRecordingOutcome> startRecording(int id) override;
    QFuture<void> cancelRecording() override;
    QFuture<Hotkey> set(int id, int keyCode, int modifiers) override;
    QFuture<Hotkey> reset(int id) override;
    QFuture<QList<Hotkey>> resetAll() override;

    static HotkeyRecordingOutcome outcomeFromMap(const QVariantMap& answer);

private:
    // Every method dereferences this without a check, so it must not be null.
    std::shared_ptr<HotkeysNativeDataSource> source_;
};

} // namespace zorvik
