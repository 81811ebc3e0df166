/*
 * Turns the hot-key data source's raw answers into domain values. Lists go through
 * HotkeyModel::listFromChannel. A recording answer goes through HotkeyRecording and becomes a
 * captured or cancelled outcome. Set and reset go through refusalsAsHotkeySet, which turns a
 * channel error whose code names a known refusal into a HotkeySetException carrying the hot key's
 * id.
 */
#include "app/features/settings/data/HotkeysRepositoryImpl.h"

#include "app/core/channels/ChannelException.h"
#include "app/features/settings/data/HotkeyModel.h"
#include "app/features/settings/data/HotkeysNativeDataSource.h"
#include "app/features/settings/domain/HotkeySetException.h"
#include "channel/HotkeyRecording.h"

namespace zorvik {
namespace {

// A refusal the settings show on the row; any other error reply goes on as it came.
QFuture<Hotkey> refusalsAsHotkeySet(QFuture<QVariantMap> answer, int id) {
    // The handler below catches only ChannelException; failures of any other type pass through it
    // untouched.
    return answer.then([](const QVariantMap& map) { return HotkeyModel::fromMap(map); })
        .onFailed([id](const ChannelException& error) -> Hotkey {
            // hotkeySetErrorCodeFromName yields a value only for the refusal codes it knows. Only
            // those codes become HotkeySetException, with the row's id and the host's message.
            if (const auto code = hotkeySetErrorCodeFromName(error.code()))
                throw HotkeySetException(id, *code, error.message());
            throw error;
        });
}

QList<Hotkey> hotkeysOf(const QVariantList& list) {
    return HotkeyModel::listFromChannel(list);
}

} // namespace

QFuture<QList<Hotkey>> HotkeysRepositoryImpl::getAll() {
    return source_->hotkeysGet().then(hotkeysOf);
}

HotkeyRecordingOutcome HotkeysRepositoryImpl::outcomeFromMap(const QVariantMap& answer) {
    const HotkeyRecording recording = HotkeyRecording::fromMap(answer);
    // A cancelled recording ignores any key fields. Otherwise the host's key code and modifiers
    // are narrowed to int and kept with its display text.
    if (recording.cancelled)
        return HotkeyRecordingCancelled{};
    return HotkeyRecordingCaptured{int(recording.keyCode), int(recording.modifiers),
                                   recording.display};
}

QFuture<HotkeyRecordingOutcome> HotkeysRepositoryImpl::startRecording(int id) {
    return source_->hotkeyStartRecording(id).then(outcomeFromMap);
}

QFuture<void> HotkeysRepositoryImpl::cancelRecording() {
    return source_->hotkeyCancelRecording();
}

QFuture<Hotkey> HotkeysRepositoryImpl::set(int id, int keyCode, int modifiers) {
    return refusalsAsHotkeySet(source_->hotkeySet(id, keyCode, modifiers), id);
}

QFuture<Hotkey> HotkeysRepositoryImpl::reset(int id) {
    return refusalsAsHotkeySet(source_->hotkeyReset(id), id);
}

QFuture<QList<Hotkey>> HotkeysRepositoryImpl::resetAll() {
    return source_->hotkeysResetAll().then(hotkeysOf);
}

} // namespace zorvik
