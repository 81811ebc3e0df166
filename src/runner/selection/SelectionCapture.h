#pragma once

#include "ground/async/Clock.h"
#include "ground/async/SerialWorker.h"
#include "platform/Pasteboard.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace zorvik {

class ClipboardMonitor;
class FrontmostApplication;
class SyntheticKeys;

// Fetches the text selected in the frontmost application. On X11 the selection already is the
// PRIMARY selection: when its owner is the frontmost application, or the frontmost window is a
// terminal, the text is taken from there and the user's clipboard is never touched. Otherwise it
// posts Ctrl+C, waits for the pasteboard to change, reads the plain text and puts the user's
// previous pasteboard back, every format with its own bytes; the pasteboard monitor is kept from
// recording both the synthetic copy and the restore. Other applications' data is read off the
// GUI thread only, bounded in time and in bytes. One capture runs at a time.
class SelectionCapture : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> text)>;

    static constexpr std::chrono::milliseconds kCheckInterval{40};
    // For the whole snapshot of the user's clipboard, however many formats its owner makes on
    // request; a snapshot not taken whole in time or in bytes leaves the clipboard untouched.
    static constexpr std::chrono::milliseconds kSnapshotDeadline{3000};
    static constexpr qint64 kMaxSnapshotBytes = 128LL * 1024 * 1024;
    // For reading a selected or copied text.
    static constexpr std::chrono::milliseconds kTextDeadline{2000};
    // How often, and how long, a capture waits for the pasteboard to catch up with the server.
    static constexpr std::chrono::milliseconds kSettleInterval{10};
    static constexpr int kMaxSettleChecks = 100;

    SelectionCapture(Pasteboard& pasteboard, ClipboardMonitor& monitor, SyntheticKeys& keys,
                     const FrontmostApplication& frontmost, const Pasteboard& primary,
                     Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~SelectionCapture() override;

    // Runs the completion exactly once, later, on the GUI thread. Returns false, and never runs
    // the completion, while another capture is under way.
    bool capture(Completion completion);
    bool isRunning() const { return pending_.has_value(); }

signals:
    // Ctrl+C is out and the application has not answered yet: the GUI thread is free until the
    // next check.
    void waitingForCopy();

private:
    // What the PRIMARY selection gave: taken, or left to the copy.
    struct Selection {
        bool taken = false;
        std::optional<QString> text;
    };
    struct Snapshot {
        Pasteboard::Formats formats;
        bool whole = false; // every format on offer was read
    };
    struct Pending {
        Completion completion;
        qint64 baseline = 0;
        double elapsed = 0; // seconds since the first delayed check, summed as the checks go
        Pasteboard::Formats saved;
        std::optional<QString> copied;
        int settleChecks = 0;
    };

    // Runs job on worker, then done with its result (none when it threw) on the GUI thread,
    // unless this capture is gone by then.
    template <typename Job, typename Done> void offThread(SerialWorker& worker, Job job, Done done);

    void startCopy();
    void copyWith(Snapshot snapshot);
    void scheduleCheck();
    void check();
    void copyLanded();
    void restore(std::optional<QString> copied);
    void writeBack();
    void settleRestore();
    void timeOut();
    void resumeMonitor(bool countAsSeen);
    void complete(std::optional<QString> text);

    // These run off the GUI thread.
    static Selection fromPrimary(const Pasteboard& primary, bool terminal, qint64 pid);
    static Snapshot snapshot(const Pasteboard& pasteboard);
    // The plain text on offer; none without any, when concealed, or when it does not come.
    static std::optional<QString> plainText(const Pasteboard& pasteboard);
    static std::optional<QString> plainText(const Pasteboard& pasteboard, const QStringList& types);
    static std::optional<QString> plainText(const Pasteboard::Formats& formats);

    Pasteboard& pasteboard_;
    ClipboardMonitor& monitor_;
    SyntheticKeys& keys_;
    const FrontmostApplication& frontmost_;
    const Pasteboard& primary_;
    Clock& clock_;
    std::optional<Pending> pending_;
    // PRIMARY is read here, never behind a capture of the clipboard that may take a while.
    SerialWorker selectionWorker_{QStringLiteral("selection-capture")};
};

} // namespace zorvik
