#include "runner/selection/SelectionCapture.h"

#include "platform/FrontmostApplication.h"
#include "platform/PrimarySelection.h"
#include "platform/SyntheticKeys.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/panels/TranslateLogging.h"
#include "runner/selection/TerminalWindows.h"

namespace zorvik {

namespace {

constexpr double kCheckSeconds = 0.04;
constexpr double kTimeLimitSeconds = 0.4;

} // namespace

SelectionCapture::SelectionCapture(Pasteboard& pasteboard, ClipboardMonitor& monitor,
                                   SyntheticKeys& keys, const FrontmostApplication& frontmost,
                                   const PrimarySelection& primary, Clock& clock, QObject* parent)
    : QObject(parent), pasteboard_(pasteboard), monitor_(monitor), keys_(keys),
      frontmost_(frontmost), primary_(primary), clock_(clock) {}

bool SelectionCapture::capture(Completion completion) {
    if (pending_) {
        // A second synthetic copy would be restored by the first capture as the user's own.
        qCInfo(lcTranslate) << "[Translate] SelectionCapture: otra captura en curso — ignorada";
        return false;
    }
    if (!keys_.isAvailable()) {
        qCWarning(lcTranslate) << "[Translate] SelectionCapture: sin permiso de Accesibilidad — "
                                  "solicitando y cayendo a portapapeles actual";
        completion(plainText());
        return true;
    }
    const std::optional<FrontmostApplicationInfo> app = frontmost_.current();
    if (app && TerminalWindows::isTerminal(app->id)) {
        qCInfo(lcTranslate).noquote()
            << "[Translate] SelectionCapture: terminal" << app->id << "— selección PRIMARY";
        completion(primary_.text());
        return true;
    }

    // A copy of the user's own from just before the hot key is recorded before the suspension.
    monitor_.poll();
    monitor_.isSuspended = true;
    pending_ = Pending{0, 0, deepCopy(), std::move(completion)};
    pending_->baseline = pasteboard_.changeCount();
    if (!keys_.postCopy())
        qCWarning(lcTranslate) << "[Translate] SelectionCapture: no se pudo enviar Ctrl+C";
    if (pasteboard_.changeCount() != pending_->baseline)
        finish();
    else
        scheduleCheck();
    return true;
}

void SelectionCapture::scheduleCheck() {
    clock_.singleShot(kCheckInterval, this, [this] { check(); });
}

void SelectionCapture::check() {
    if (!pending_)
        return;
    if (pasteboard_.changeCount() != pending_->baseline) {
        finish();
        return;
    }
    // Summed in doubles, the tenth sum falls just short of the limit: eleven checks in all.
    if (pending_->elapsed + kCheckSeconds < kTimeLimitSeconds) {
        pending_->elapsed += kCheckSeconds;
        scheduleCheck();
        return;
    }
    timeOut();
}

void SelectionCapture::finish() {
    const std::optional<QString> text = plainText();
    if (pending_->saved.isEmpty())
        pasteboard_.clear();
    else
        pasteboard_.writeFormats(pending_->saved);
    release()(text);
}

void SelectionCapture::timeOut() {
    qCInfo(lcTranslate) << "[Translate] SelectionCapture: la copia no llegó — texto actual";
    release()(plainText());
}

SelectionCapture::Completion SelectionCapture::release() {
    // Both the synthetic copy and the restore count as seen.
    monitor_.lastChangeCount = pasteboard_.changeCount();
    monitor_.isSuspended = false;
    Completion completion = std::move(pending_->completion);
    pending_.reset();
    return completion;
}

Pasteboard::Formats SelectionCapture::deepCopy() const {
    Pasteboard::Formats formats;
    for (const QString& type : pasteboard_.types()) {
        const QByteArray bytes = pasteboard_.data(type);
        if (!bytes.isNull())
            formats.append({type, bytes});
    }
    return formats;
}

std::optional<QString> SelectionCapture::plainText() const {
    const QStringList types = pasteboard_.types();
    if (pasteboard_.isConcealed(types)) {
        qCInfo(lcTranslate) << "[Translate] SelectionCapture: contenido oculto — no se entrega";
        return std::nullopt;
    }
    if (!types.contains(Pasteboard::kTextType))
        return std::nullopt;
    return pasteboard_.text();
}

} // namespace zorvik
