#include "runner/selection/SelectionCapture.h"

#include "ground/logging/LogCategories.h"
#include "platform/FrontmostApplication.h"
#include "platform/SyntheticKeys.h"
#include "runner/clipboard/ClipboardCapture.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/selection/TerminalWindows.h"

#include <QDeadlineTimer>
#include <QPointer>

#include <type_traits>

namespace zorvik {

namespace {

constexpr double kCheckSeconds = 0.04;
constexpr double kTimeLimitSeconds = 0.4;
// A read abandoned because the owner announced again is tried afresh this often.
constexpr int kTextReadAttempts = 3;

using Status = PasteboardRead::Status;

qint64 capOf(const QString& type) {
    if (type == QLatin1String(Pasteboard::kTextType))
        return ClipboardCapture::kMaxTextBytes;
    if (type == QLatin1String(Pasteboard::kUriListType))
        return ClipboardCapture::kMaxUriListBytes;
    return ClipboardCapture::kMaxDecodedBytes;
}

} // namespace

SelectionCapture::SelectionCapture(Pasteboard& pasteboard, ClipboardMonitor& monitor,
                                   SyntheticKeys& keys, const FrontmostApplication& frontmost,
                                   const Pasteboard& primary, Clock& clock, QObject* parent)
    : QObject(parent), pasteboard_(pasteboard), monitor_(monitor), keys_(keys),
      frontmost_(frontmost), primary_(primary), clock_(clock) {}

SelectionCapture::~SelectionCapture() {
    selectionWorker_.stop();
}

template <typename Job, typename Done>
void SelectionCapture::offThread(SerialWorker& worker, Job job, Done done) {
    const QPointer<SelectionCapture> self(this);
    worker.post([&worker, self, job, done] {
        std::optional<std::invoke_result_t<const Job&>> result;
        try {
            result.emplace(job());
        } catch (const std::exception& e) {
            qCWarning(lcTranslate).noquote()
                << "[Translate] SelectionCapture: fallo al leer la selección:" << e.what();
        }
        worker.deliver([self, done, result] {
            if (self)
                done(result);
        });
    });
}

bool SelectionCapture::capture(Completion completion) {
    if (pending_) {
        // A second synthetic copy would be restored by the first capture as the user's own.
        qCInfo(lcTranslate) << "[Translate] SelectionCapture: otra captura en curso — ignorada";
        return false;
    }
    pending_.emplace();
    pending_->completion = std::move(completion);
    if (!keys_.isAvailable()) {
        qCWarning(lcTranslate) << "[Translate] SelectionCapture: sin permiso de Accesibilidad — "
                                  "solicitando y cayendo a portapapeles actual";
        offThread(
            monitor_.captureWorker(), [&pasteboard = pasteboard_] { return plainText(pasteboard); },
            [this](const std::optional<std::optional<QString>>& text) {
                complete(text.value_or(std::nullopt));
            });
        return true;
    }
    const std::optional<FrontmostApplicationInfo> app = frontmost_.current();
    const bool terminal = app && TerminalWindows::isTerminal(app->id);
    const qint64 pid = app ? app->pid : 0;
    offThread(
        selectionWorker_,
        [&primary = primary_, terminal, pid] { return fromPrimary(primary, terminal, pid); },
        [this](const std::optional<Selection>& selection) {
            if (selection && selection->taken)
                complete(selection->text);
            else
                startCopy();
        });
    return true;
}

SelectionCapture::Selection SelectionCapture::fromPrimary(const Pasteboard& primary, bool terminal,
                                                          qint64 pid) {
    // Ctrl+C would interrupt a terminal's program; elsewhere PRIMARY is the selection only when
    // the application in front holds it.
    if (!terminal && (pid == 0 || primary.ownerPid() != pid))
        return {};
    const QStringList types = primary.offeredTypes(kTextDeadline).value_or(QStringList());
    const bool concealed = primary.isConcealed(types);
    if (!terminal && !concealed && !types.contains(Pasteboard::kTextType))
        return {}; // an image selected, say: the copy tells what it is
    qCInfo(lcTranslate).noquote() << "[Translate] SelectionCapture: selección PRIMARY"
                                  << (terminal ? "(terminal)" : "de la app activa");
    return {true, plainText(primary, types)};
}

void SelectionCapture::startCopy() {
    if (!pending_)
        return;
    // A copy of the user's own from just before the hot key may still be unseen: once it is
    // seen it is recorded, and only then is the monitor suspended.
    if (pasteboard_.hasUnseenChange() && pending_->settleChecks++ < kMaxSettleChecks) {
        clock_.singleShot(kSettleInterval, this, [this] { startCopy(); });
        return;
    }
    pending_->settleChecks = 0;
    monitor_.poll();
    monitor_.isSuspended = true;
    // On the captures' worker: after the capture of that copy, which the copy would abandon.
    offThread(
        monitor_.captureWorker(), [&pasteboard = pasteboard_] { return snapshot(pasteboard); },
        [this](const std::optional<Snapshot>& taken) { copyWith(taken.value_or(Snapshot{})); });
}

SelectionCapture::Snapshot SelectionCapture::snapshot(const Pasteboard& pasteboard) {
    const QDeadlineTimer deadline(kSnapshotDeadline);
    Snapshot taken;
    const std::optional<QStringList> types = pasteboard.offeredTypes(kSnapshotDeadline);
    if (!types)
        return taken;
    qint64 room = kMaxSnapshotBytes;
    for (const QString& type : *types) {
        PasteboardReadLimits limits;
        limits.maxBytes = std::min(room, capOf(type));
        limits.deadline = std::chrono::milliseconds(deadline.remainingTime());
        if (limits.deadline.count() <= 0)
            return taken;
        PasteboardRead read = pasteboard.read(type, limits);
        if (read.status == Status::missing)
            continue; // a type whose data cannot be read is not copied
        if (!read.ok())
            return taken;
        room -= read.bytes.size();
        taken.formats.append({type, std::move(read.bytes)});
    }
    taken.whole = true;
    return taken;
}

void SelectionCapture::copyWith(Snapshot snapshot) {
    if (!pending_)
        return;
    if (!snapshot.whole) {
        qCWarning(lcTranslate) << "[Translate] SelectionCapture: el portapapeles no se pudo "
                                  "guardar entero a tiempo — no se copia la selección";
        resumeMonitor(false);
        complete(std::nullopt);
        return;
    }
    pending_->saved = std::move(snapshot.formats);
    pending_->baseline = pasteboard_.changeCount();
    if (!keys_.postCopy())
        qCWarning(lcTranslate) << "[Translate] SelectionCapture: no se pudo enviar Ctrl+C";
    if (pasteboard_.changeCount() != pending_->baseline) {
        copyLanded();
        return;
    }
    scheduleCheck();
    emit waitingForCopy();
}

void SelectionCapture::scheduleCheck() {
    clock_.singleShot(kCheckInterval, this, [this] { check(); });
}

void SelectionCapture::check() {
    if (!pending_)
        return;
    if (pasteboard_.changeCount() != pending_->baseline) {
        copyLanded();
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

void SelectionCapture::copyLanded() {
    offThread(
        monitor_.captureWorker(), [&pasteboard = pasteboard_] { return plainText(pasteboard); },
        [this](const std::optional<std::optional<QString>>& text) {
            restore(text.value_or(std::nullopt));
        });
}

void SelectionCapture::restore(std::optional<QString> copied) {
    if (!pending_)
        return;
    pending_->copied = std::move(copied);
    writeBack();
    settleRestore();
}

void SelectionCapture::writeBack() {
    if (pending_->saved.isEmpty())
        pasteboard_.clear();
    else
        pasteboard_.writeFormats(pending_->saved);
}

void SelectionCapture::settleRestore() {
    if (!pending_)
        return;
    const bool caughtUp = !pasteboard_.hasUnseenChange();
    if (!caughtUp || !pasteboard_.lastWriteHeld()) {
        if (pending_->settleChecks++ < kMaxSettleChecks) {
            // Refused while the copy's own change was unseen; once it is seen, taken.
            if (caughtUp)
                writeBack();
            clock_.singleShot(kSettleInterval, this, [this] { settleRestore(); });
            return;
        }
        qCWarning(lcTranslate) << "[Translate] SelectionCapture: el portapapeles no se pudo "
                                  "devolver";
    }
    resumeMonitor(true);
    complete(std::move(pending_->copied));
}

void SelectionCapture::timeOut() {
    qCInfo(lcTranslate) << "[Translate] SelectionCapture: la copia no llegó — texto actual";
    resumeMonitor(true);
    complete(plainText(pending_->saved));
}

void SelectionCapture::resumeMonitor(bool countAsSeen) {
    // After a copy, both the synthetic copy and the restore count as seen.
    if (countAsSeen)
        monitor_.lastChangeCount = pasteboard_.changeCount();
    monitor_.isSuspended = false;
    if (!countAsSeen)
        monitor_.poll();
}

void SelectionCapture::complete(std::optional<QString> text) {
    Completion completion = std::move(pending_->completion);
    pending_.reset();
    completion(std::move(text));
}

std::optional<QString> SelectionCapture::plainText(const Pasteboard& pasteboard) {
    const std::optional<QStringList> types = pasteboard.offeredTypes(kTextDeadline);
    return types ? plainText(pasteboard, *types) : std::nullopt;
}

std::optional<QString> SelectionCapture::plainText(const Pasteboard& pasteboard,
                                                   const QStringList& types) {
    if (pasteboard.isConcealed(types)) {
        qCInfo(lcTranslate) << "[Translate] SelectionCapture: contenido oculto — no se entrega";
        return std::nullopt;
    }
    if (!types.contains(Pasteboard::kTextType))
        return std::nullopt;
    PasteboardReadLimits limits;
    limits.maxBytes = ClipboardCapture::kMaxTextBytes;
    limits.deadline = kTextDeadline;
    for (int attempt = 0; attempt < kTextReadAttempts; ++attempt) {
        const PasteboardRead read = pasteboard.read(Pasteboard::kTextType, limits);
        if (read.status != Status::abandoned)
            return read.ok() ? std::optional(QString::fromUtf8(read.bytes)) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> SelectionCapture::plainText(const Pasteboard::Formats& formats) {
    std::optional<QString> text;
    for (const auto& [type, bytes] : formats) {
        const bool concealed = type == QLatin1String(Pasteboard::kConcealedType) ||
                               (type == QLatin1String(Pasteboard::kPasswordManagerHintType) &&
                                bytes.trimmed() == "secret");
        if (concealed) {
            qCInfo(lcTranslate) << "[Translate] SelectionCapture: contenido oculto — no se entrega";
            return std::nullopt;
        }
        if (type == QLatin1String(Pasteboard::kTextType))
            text = QString::fromUtf8(bytes);
    }
    return text;
}

} // namespace zorvik
