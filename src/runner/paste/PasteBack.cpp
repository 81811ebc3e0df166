#include "runner/paste/PasteBack.h"

#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"
#include "platform/FrontmostApplication.h"
#include "platform/Pasteboard.h"
#include "platform/SyntheticKeys.h"
#include "platform/WindowActivation.h"
#include "runner/paste/PasteTarget.h"
#include "runner/selection/TerminalWindows.h"

namespace zorvik {

namespace {

QString idOf(const FrontmostApplicationInfo& app) {
    return app.id.isEmpty() ? QStringLiteral("?") : app.id;
}

void answerWith(const MethodChannel::Reply& answer, const char* outcome) {
    answer(MethodResult::success(QString::fromLatin1(outcome)));
}

} // namespace

PasteBack::PasteBack(SyntheticKeys& keys, WindowActivation& activation,
                     const FrontmostApplication& frontmost, Selections selections,
                     const PasteTarget& target, Clock& clock, QObject* parent)
    : QObject(parent), keys_(keys), activation_(activation), frontmost_(frontmost),
      selections_(selections), target_(target), clock_(clock) {}

bool PasteBack::isTrusted() const {
    return keys_.isAvailable();
}

void PasteBack::run(std::function<void()> hide, MethodChannel::Reply answer) {
    if (!isTrusted()) {
        answerWith(answer, kNotTrusted);
        return;
    }
    clock_.singleShot(std::chrono::milliseconds(0), this, [hide = std::move(hide)] {
        if (hide)
            hide();
    });
    clock_.singleShot(kHideDelay, this, [this, answer] {
        switch (activatePasteTarget()) {
        case Delivery::editor:
            answerWith(answer, kPasted);
            return;
        case Delivery::notPasted:
            answerWith(answer, kCopiedOnly);
            return;
        case Delivery::keystroke:
            break;
        }
        clock_.singleShot(kKeystrokeDelay, this, [this, answer] {
            synthesizePasteWhenTargetActive(
                0, [answer](bool posted) { answerWith(answer, posted ? kPasted : kCopiedOnly); });
        });
    });
}

PasteBack::Delivery PasteBack::activatePasteTarget() {
    const std::optional<FrontmostApplicationInfo> target = target_.application();
    if (!target) {
        qCInfo(lcPaste).noquote() << "[PasteBack] activatePasteTarget: sin app recordada — el "
                                     "llamador sintetizará ⌘V a ciegas";
        return Delivery::keystroke;
    }
    if (target->isThisApplication()) {
        qCInfo(lcPaste).noquote() << "[PasteBack] activatePasteTarget: destino SELF (editor de "
                                     "notas) — entrega por canal pasteIntoEditor";
        // A hidden notes window has no editor to take the paste: it stays hidden.
        if (!mainWindow || !mainWindow->isVisible() || !mainChannel || !mainChannel->hasPeer())
            return Delivery::notPasted;
        mainWindow->raise();
        mainWindow->requestActivate();
        mainChannel->invokeMethod(MenuMethods::kPasteIntoEditor);
        return Delivery::editor;
    }
    qCInfo(lcPaste).noquote() << "[PasteBack] activatePasteTarget: destino EXTERNO" << idOf(*target)
                              << "— activate + ⌘V del llamador";
    if (mainWindow && mainWindow->isVisible()) {
        qCInfo(lcPaste).noquote() << "[PasteBack] activatePasteTarget: ventana de notas "
                                     "leftover visible — orderOut antes de activar el destino "
                                     "externo";
        mainWindow->hide();
    }
    requestActivation(*target);
    return Delivery::keystroke;
}

void PasteBack::requestActivation(const FrontmostApplicationInfo& app) {
    const bool sent = activation_.requestActivation(app.window);
    qCInfo(lcPaste).noquote() << "[PasteBack] requestActivation" << idOf(app) << "->"
                              << (sent ? "true" : "false");
}

bool PasteBack::isActive(const FrontmostApplicationInfo& app) const {
    const std::optional<FrontmostApplicationInfo> active = frontmost_.current();
    return active && (active->window == app.window || (app.pid != 0 && active->pid == app.pid));
}

void PasteBack::synthesizePasteWhenTargetActive(int attempt,
                                                std::function<void(bool posted)> completion) {
    const std::optional<FrontmostApplicationInfo> target = target_.application();
    if (target && !isActive(*target)) {
        if (attempt < kMaxActivationRetries) {
            requestActivation(*target);
            clock_.singleShot(kRetryInterval, this,
                              [this, attempt, completion = std::move(completion)] {
                                  synthesizePasteWhenTargetActive(attempt + 1, completion);
                              });
            return;
        }
        qCInfo(lcPaste).noquote() << "[PasteBack] synthesizePaste:" << idOf(*target)
                                  << "nunca se activó tras" << kMaxActivationRetries
                                  << "reintentos — se OMITE el ⌘V";
        completion(false);
        return;
    }
    if (attempt >= 1) {
        qCInfo(lcPaste).noquote() << "[PasteBack] synthesizePaste: destino activo tras" << attempt
                                  << "reintentos — posteando ⌘V";
    }
    const bool posted = postPasteInto(target ? target : frontmost_.current());
    if (!posted)
        qCWarning(lcPaste).noquote() << "[PasteBack] synthesizePaste: no se pudo postear ⌘V";
    completion(posted);
}

bool PasteBack::postPasteInto(const std::optional<FrontmostApplicationInfo>& app) {
    if (!app || !TerminalWindows::isTerminal(app->id))
        return keys_.postPaste();
    // Only our own content is read here: a foreign owner could keep the GUI thread waiting.
    const Pasteboard& clipboard = selections_.clipboard;
    if (!clipboard.holdsOwnContent() || !clipboard.types().contains(Pasteboard::kTextType)) {
        qCInfo(lcPaste).noquote() << "[PasteBack] synthesizePaste: terminal" << app->id
                                  << "sin texto que pegar";
        return false;
    }
    qCInfo(lcPaste).noquote() << "[PasteBack] synthesizePaste: terminal" << app->id
                              << "— PRIMARY + Shift+Insert";
    selections_.primary.writeText(clipboard.text());
    return keys_.postTerminalPaste();
}

} // namespace zorvik
