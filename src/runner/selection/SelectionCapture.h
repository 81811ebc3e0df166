#pragma once

#include "app/core/async/Clock.h"
#include "platform/Pasteboard.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace zorvik {

class ClipboardMonitor;
class FrontmostApplication;
class PrimarySelection;
class SyntheticKeys;

// Fetches the text selected in the frontmost application: posts Ctrl+C, waits for the
// pasteboard to change, reads the plain text and puts the user's previous pasteboard back,
// every format with its own bytes. The pasteboard monitor is kept from recording both the
// synthetic copy and the restore. One capture runs at a time; everything runs on the GUI thread.
class SelectionCapture : public QObject {
    Q_OBJECT
public:
    using Completion = std::function<void(std::optional<QString> text)>;

    static constexpr std::chrono::milliseconds kCheckInterval{40};

    SelectionCapture(Pasteboard& pasteboard, ClipboardMonitor& monitor, SyntheticKeys& keys,
                     const FrontmostApplication& frontmost, const PrimarySelection& primary,
                     Clock& clock = Clock::system(), QObject* parent = nullptr);

    // Runs the completion exactly once, on the GUI thread: at once when keystrokes cannot be
    // posted, when the frontmost window is a terminal or when the copy has landed already;
    // otherwise from a later check. Returns false, and never runs the completion, while
    // another capture is under way.
    bool capture(Completion completion);
    bool isRunning() const { return pending_.has_value(); }

private:
    struct Pending {
        qint64 baseline = 0;
        double elapsed = 0; // seconds since the first delayed check, summed as the checks go
        Pasteboard::Formats saved;
        Completion completion;
    };

    void scheduleCheck();
    void check();
    void finish();
    void timeOut();
    Pasteboard::Formats deepCopy() const;
    // The pasteboard's plain text; none without any, or when it is concealed.
    std::optional<QString> plainText() const;
    Completion release();

    Pasteboard& pasteboard_;
    ClipboardMonitor& monitor_;
    SyntheticKeys& keys_;
    const FrontmostApplication& frontmost_;
    const PrimarySelection& primary_;
    Clock& clock_;
    std::optional<Pending> pending_;
};

} // namespace zorvik
