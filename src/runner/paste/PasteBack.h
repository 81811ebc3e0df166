#pragma once

#include "channel/MethodChannel.h"
#include "ground/async/Clock.h"
#include "platform/FrontmostApplicationInfo.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <optional>

namespace zorvik {

class FrontmostApplication;
class Pasteboard;
class PasteTarget;
class SyntheticKeys;
class WindowActivation;

// How both floating panels finish a paste: the content is already on the pasteboard; the panel
// goes, and the paste lands where the user was before the panel came up. For this application
// that is the notes editor, over the main engine's channel; any other application is brought
// back to the front and gets a Ctrl+V once it is active; a terminal, whose program would take
// Ctrl+V as a control character, gets its own paste key with the text as the PRIMARY selection.
class PasteBack : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHideDelay{150};
    static constexpr std::chrono::milliseconds kKeystrokeDelay{100};
    static constexpr std::chrono::milliseconds kRetryInterval{100};
    static constexpr int kMaxActivationRetries = 10;

    static constexpr const char* kPasted = "pasted";
    static constexpr const char* kNotTrusted = "notTrusted";
    static constexpr const char* kCopiedOnly = "copiedOnly";

    // What became of the paste once the target was looked at.
    enum class Delivery {
        editor,    // "pasteIntoEditor" went to the main engine
        notPasted, // the target is this application, but its editor could not take it
        keystroke, // another application (or none): the caller posts Ctrl+V
    };

    // The pasteboard that holds what is pasted, and the PRIMARY selection a terminal pastes.
    struct Selections {
        const Pasteboard& clipboard;
        Pasteboard& primary;
    };

    // target is read at the moment each step runs.
    PasteBack(SyntheticKeys& keys, WindowActivation& activation,
              const FrontmostApplication& frontmost, Selections selections,
              const PasteTarget& target, Clock& clock = Clock::system(), QObject* parent = nullptr);

    // The notes window and the main engine's channel.
    QPointer<QWindow> mainWindow;
    QPointer<MethodChannel> mainChannel;

    // Posting keystrokes is possible: the X server offers XTEST.
    bool isTrusted() const;

    // The whole sequence: answers "notTrusted" at once, else hides the panel and answers
    // "pasted" once the paste was delivered, or "copiedOnly" when it could not be.
    void run(std::function<void()> hide, MethodChannel::Reply answer);

    Delivery activatePasteTarget();
    // Waits, 0.1 s a check, for the target to be the active application, then posts Ctrl+V;
    // completion learns whether it was posted.
    void synthesizePasteWhenTargetActive(int attempt, std::function<void(bool posted)> completion);

private:
    bool isActive(const FrontmostApplicationInfo& app) const;
    bool postPasteInto(const std::optional<FrontmostApplicationInfo>& app);
    void requestActivation(const FrontmostApplicationInfo& app);

    SyntheticKeys& keys_;
    WindowActivation& activation_;
    const FrontmostApplication& frontmost_;
    Selections selections_;
    const PasteTarget& target_;
    Clock& clock_;
};

} // namespace zorvik
