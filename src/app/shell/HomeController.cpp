/*
 * Turns each key press of the main window into events on the keyboard bus. A key goes through the
 * key layers first, then through an ordered chain of rules whose earlier matches hide later ones.
 * Two gestures keep their own state and Clock timers: a first ⌘Q arms quitting for kQuitWindow and
 * a second press inside that window invokes the host's quit, while holding ⌘⌫ on a focused card
 * emits the delete event once kHoldToDelete has passed. Create mode picks which page's rules
 * apply; ⌘K and ⌘F set it, and so do focus requests seen on the bus. Focus changes of the two
 * tracked fields feed the remembered field and value that the host's paste call uses, and onInit
 * must have run for that call to be registered.
 */
#include "app/shell/HomeController.h"

#include "app/common/keyboard/KeyLayers.h"
#include "app/common/keyboard/KeyboardEventsController.h"
#include "app/common/keyboard/SettingsShortcut.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/core/telemetry/TelemetryTracker.h"
#include "app/features/notes/presentation/controllers/NoteCardFocus.h"
#include "app/features/notes/presentation/controllers/SearchNotesController.h"
#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"
#include "platform/Pasteboard.h"

#include <algorithm>

namespace zorvik {

namespace {

using Kind = KeyboardEvent::Kind;

// The createNote field takes index 0 and any other target takes 1, which gives fields_ exactly one
// slot per field.
int slot(TextFieldTarget target) {
    return target == TextFieldTarget::createNote ? 0 : 1;
}

// ⌘1 … ⌘9 focus cards 0 … 8, ⌘0 the tenth.
std::optional<int> cardIndexOf(int key) {
    // Qt's digit key codes are consecutive, so ⌘1 gives Key_1 - Key_1 = 0 and ⌘9 gives 8, while ⌘0
    // comes last at 9.
    if (key == Qt::Key_0)
        return 9;
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    return std::nullopt;
}

} // namespace

HomeController::HomeController(AppEngine& engine, KeyboardEventsController& events,
                               KeyLayers& layers, Clock& clock)
    : engine_(engine), events_(events), layers_(layers), clock_(clock) {}

HomeController::~HomeController() {
    onClose();
}

HomeController* HomeController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<HomeController>(qml);
}

void HomeController::onInit() {
    // Without this guard, a second call would connect the bus twice and register the paste handler
    // again.
    if (initialised_)
        return;
    initialised_ = true;
    router_ = &MenuChannelRouter::instance(engine_);
    connect(&events_, &KeyboardEventsController::emitted, this, &HomeController::onBusEvent);
    // The router keeps the handler, so the guard makes a call that arrives after the controller is
    // destroyed answer with a ready future instead of reaching a dead object.
    QPointer<HomeController> self(this);
    MenuChannelRouter::instance(engine_).addHandler(
        MenuMethods::kPasteIntoEditor, [self](const MethodCall&) {
            return self ? self->_pasteIntoEditor() : QtFuture::makeReadyFuture();
        });
}

void HomeController::onClose() {
    // Repeat calls and calls before onInit do nothing, so the destructor can call this after an
    // explicit close.
    if (!initialised_)
        return;
    initialised_ = false;
    // Stopping both timers here keeps a pending disarm or hold check from firing into a closing
    // controller.
    disarmQuit();
    endHold();
    disconnect(&events_, nullptr, this, nullptr);
    // A field that is already destroyed reads as null through its QPointer and is skipped.
    for (QPointer<TextFieldState>& field : fields_) {
        if (field)
            disconnect(field, nullptr, this, nullptr);
    }
    if (MenuChannelRouter* router = router_.data())
        router->removeHandler(MenuMethods::kPasteIntoEditor);
}

SearchNotesController* HomeController::searchNotesController() const {
    return engine_.services().tryFind<SearchNotesController>();
}

NoteCardFocus* HomeController::noteCardFocus() const {
    return engine_.services().tryFind<NoteCardFocus>();
}

bool HomeController::handleGlobalKeyEvent(const KeyPress& key) {
    // A modal dialog has the keyboard to itself.
    if (SearchNotesController* search = searchNotesController();
        search && (search->deleteAllConfirmationVisible() || search->fileDialogOpen()))
        return false;
    // A key taken by a layer above the page never reaches the page's rules. A key that no rule
    // takes returns false and goes on to the focused field.
    return layers_.offer(key) || applyRules(key);
}

SettingsShortcut* HomeController::settingsShortcut() const {
    return engine_.services().tryFind<SettingsShortcut>();
}

bool HomeController::opensSettings(const KeyPress& key) const {
    if (auto* shortcut = settingsShortcut())
        return shortcut->matchesOpenSettings(key);
    // When no shortcut is registered, ⌘, opens the settings.
    return key.command() && key.key == Qt::Key_Comma;
}

bool HomeController::applyRules(const KeyPress& key) {
    const bool command = key.command();
    // On release only Backspace matters: it ends any hold and hides the overlay. The release is
    // never taken, so it still reaches the field.
    if (key.phase == KeyPress::Phase::up) {
        if (key.key == Qt::Key_Backspace) {
            endHold();
            if (NoteCardFocus* focus = noteCardFocus())
                focus->hideDeleteOverlay();
        }
        return false;
    }
    // A held shortcut acts once: its repeats are taken and do nothing. Only the arrows scroll
    // on, and the hold to delete times itself.
    const bool down = key.phase == KeyPress::Phase::down;
    // ⌘Q is taken in every phase, but only the down phase counts as a step, so a held ⌘Q can't
    // both arm and quit.
    if (command && key.key == Qt::Key_Q) {
        if (down)
            quitStep();
        return true;
    }
    // The held Q repeats on once ⌘ is let go before it: those are still the press that armed.
    const bool quitKeyRepeat = key.key == Qt::Key_Q && key.phase == KeyPress::Phase::repeat;
    // Any other real key cancels the armed quit, so ⌘Q followed by ⌘K disarms it. Pressing ⌘ again
    // on its own for the second Q does not.
    if (quitArmed_ && !key.isModifierKey() && !quitKeyRepeat)
        disarmQuit();
    if (command && key.key == Qt::Key_Slash) {
        if (down)
            events_.toggleShortcutsOverlay();
        return true;
    }
    if (opensSettings(key)) {
        if (down)
            openSettings();
        return true;
    }
    if (command && (key.key == Qt::Key_K || key.key == Qt::Key_F)) {
        const TextFieldTarget target =
            key.key == Qt::Key_K ? TextFieldTarget::createNote : TextFieldTarget::searchNote;
        if (down) {
            // Create mode is set at once, without waiting for the bus to echo the focus event back
            // through onBusEvent.
            setCreateMode(target == TextFieldTarget::createNote);
            emitEvent(KeyboardEvent::focusTextField(target));
        }
        return true;
    }
    // In create mode ⌘T is not taken, and neither is ⌘S outside it: both fall to searchModeRules,
    // which returns nothing for them, so they reach the field.
    const bool toggleSearch = key.key == Qt::Key_T && !createMode_;
    if (command && (toggleSearch || (key.key == Qt::Key_S && createMode_))) {
        if (down)
            emitEvent(
                KeyboardEvent(toggleSearch ? Kind::ToggleSearchModeEvent : Kind::SaveNoteEvent));
        return true;
    }
    return searchModeRules(key);
}

void HomeController::openSettings() {
    if (auto* telemetry = engine_.services().tryFind<TelemetryTracker>())
        telemetry->track(QStringLiteral("shortcut_used"),
                         {{QStringLiteral("shortcut"), QStringLiteral("open_settings")}});
    events_.toggleSettingsDrawer();
}

bool HomeController::searchModeRules(const KeyPress& key) {
    const bool command = key.command();
    // In create mode both pointers are null, so the arrows go to the note field and the
    // focus-dependent events below cannot match.
    SearchNotesController* search = createMode_ ? nullptr : searchNotesController();
    NoteCardFocus* focus = createMode_ ? nullptr : noteCardFocus();
    // The arrows are taken on down and on repeat alike, so holding one keeps scrolling.
    if (search && focus && (key.key == Qt::Key_Down || key.key == Qt::Key_Up)) {
        const bool downwards = key.key == Qt::Key_Down;
        if (focus->overviewVisible())
            focus->scrollOverview(downwards, command);
        else
            search->scrollResults(downwards, command);
        return true;
    }
    // Repeats of a held ⌘⌫ come back here, and startHoldToDelete ignores them while the hold runs.
    // ⌘⇧⌫ skips this branch and becomes DeleteAllNotesEvent below.
    if (command && key.key == Qt::Key_Backspace && !key.shift() && !createMode_) {
        startHoldToDelete();
        return true;
    }
    const std::optional<KeyboardEvent> event = searchModeEvent(key, focus);
    // The matching key is taken in every phase, but its event is emitted only on down.
    if (event && key.phase == KeyPress::Phase::down)
        emitEvent(*event);
    return event.has_value();
}

std::optional<KeyboardEvent> HomeController::searchModeEvent(const KeyPress& key,
                                                             NoteCardFocus* focus) const {
    // ⌘Esc, Enter and the three ⌘⇧ combinations are checked before the create-mode cut-off, so the
    // ⌘⇧ ones also work while creating. ⌘⇧ with a digit matches none of the three and still
    // focuses a card below.
    const bool command = key.command();
    if (command && key.key == Qt::Key_Escape) {
        const bool closesOverview = focus && focus->overviewVisible();
        return KeyboardEvent(closesOverview ? Kind::CloseOverviewEvent : Kind::CancelEditNoteEvent);
    }
    if (!command && key.isEnter() && focus && focus->focusedNote())
        return KeyboardEvent(Kind::EditFocusedNoteEvent);
    if (command && key.shift()) {
        if (key.key == Qt::Key_Backspace)
            return KeyboardEvent(Kind::DeleteAllNotesEvent);
        if (key.key == Qt::Key_E)
            return KeyboardEvent(Kind::ExportAllNotesEvent);
        if (key.key == Qt::Key_I)
            return KeyboardEvent(Kind::ImportNotesEvent);
    }
    if (createMode_ || !command)
        return std::nullopt;
    if (const std::optional<int> index = cardIndexOf(key.key))
        return KeyboardEvent::focusNoteByIndex(*index);
    if (key.key == Qt::Key_E)
        return KeyboardEvent(Kind::ExportFocusedNoteEvent);
    if (key.key == Qt::Key_O)
        return KeyboardEvent(Kind::ShowNoteOverviewEvent);
    return std::nullopt;
}

void HomeController::quitStep() {
    // A second ⌘Q inside the window quits. Otherwise the first press arms, tells the view, and
    // keeps the timer handle so that disarmQuit can cancel the automatic disarm.
    if (quitArmed_) {
        disarmQuit();
        MenuChannelRouter::instance(engine_).invoke(MenuMethods::kQuit);
        return;
    }
    quitArmed_ = true;
    emit quitConfirmationVisibleChanged();
    quitTimer_ = clock_.singleShot(kQuitWindow, this, [this] { disarmQuit(); });
}

void HomeController::disarmQuit() {
    // The timer is stopped even when quitting is not armed. The change is announced only when the
    // state actually flips.
    quitTimer_.stop();
    if (!quitArmed_)
        return;
    quitArmed_ = false;
    emit quitConfirmationVisibleChanged();
}

void HomeController::startHoldToDelete() {
    NoteCardFocus* focus = noteCardFocus();
    // holdFired_ stays true until the key comes up, so holding on past one deletion does not
    // delete the next focused card.
    if (!focus || !focus->focusedNote() || holdFired_ || holdRunning_)
        return;
    holdRunning_ = true;
    holdStart_ = clock_.elapsedMs();
    focus->showDeleteOverlay();
    holdCheck_ = clock_.singleShot(kHoldToDelete, this, [this] { checkHold(); });
}

void HomeController::checkHold() {
    // The elapsed time is measured again rather than trusting the timer. For example, a hold
    // started at 5000 ms and checked at 6000 ms gives 1000, which is not below 1000, so it fires.
    // A hold that ended in the meantime returns early.
    if (!holdRunning_ || !holdStart_ || holdFired_ ||
        clock_.elapsedMs() - *holdStart_ < kHoldToDelete.count())
        return;
    emitEvent(KeyboardEvent(Kind::DeleteFocusedNoteEvent));
    holdFired_ = true;
    holdRunning_ = false;
    holdStart_.reset();
}

void HomeController::endHold() {
    // Clearing holdFired_ here is what lets the next press of ⌘⌫ start a fresh hold.
    holdRunning_ = false;
    holdStart_.reset();
    holdFired_ = false;
    holdCheck_.stop();
}

void HomeController::setCreateMode(bool createMode) {
    if (createMode_ == createMode)
        return;
    createMode_ = createMode;
    emit createModeChanged();
}

void HomeController::emitEvent(const KeyboardEvent& event) {
    events_.emitEvent(event);
}

void HomeController::onBusEvent(const KeyboardEvent& event) {
    // Keeps create mode in step with focus requests from any emitter on the bus, this controller
    // included.
    if (event.kind() == Kind::FocusTextFieldEvent)
        setCreateMode(event.target() == TextFieldTarget::createNote);
}

void HomeController::trackField(TextFieldTarget target, TextFieldState* field) {
    // The lambda captures the target rather than the field, so fieldFocusChanged always looks up
    // the current occupant of the slot.
    fields_[slot(target)] = field;
    connect(field, &TextFieldState::hasFocusChanged, this,
            [this, target] { fieldFocusChanged(target); });
}

void HomeController::fieldFocusChanged(TextFieldTarget target) {
    TextFieldState* state = field(target);
    if (!state)
        return;
    // When the remembered field loses focus while it is still on screen and has a selection, its
    // value is kept, so a later paste replaces that selection.
    if (!state->hasFocus()) {
        if (rememberedField_ == target && shown(target) && state->value().hasSelection())
            rememberedValue_ = state->value();
        return;
    }
    // Focusing a different field drops the old value. Refocusing the same field keeps it.
    if (rememberedField_ != target) {
        rememberedField_ = target;
        rememberedValue_.reset();
    }
}

bool HomeController::shown(TextFieldTarget target) const {
    // True only when the field belongs to the page of the current mode and still exists.
    return (target == TextFieldTarget::createNote) == createMode_ && field(target);
}

TextFieldState* HomeController::field(TextFieldTarget target) const {
    return fields_[slot(target)].data();
}

QFuture<void> HomeController::_pasteIntoEditor() {
    TextFieldTarget target;
    std::optional<TextFieldState::Value> pastePoint;
    // Without a usable remembered field, pastePoint stays empty, so the text goes at the end of
    // the field.
    if (!rememberedField_ || !shown(*rememberedField_)) {
        // Straight into the field of the page on screen, which also takes the focus.
        target = createMode_ ? TextFieldTarget::createNote : TextFieldTarget::searchNote;
        emitEvent(KeyboardEvent::focusTextField(target));
    } else {
        target = *rememberedField_;
        // shown() has already checked that field(target) is not null. The live value is used when
        // nothing was kept on blur.
        const TextFieldState::Value value = rememberedValue_.value_or(field(target)->value());
        if (value.hasSelection())
            pastePoint = value;
    }
    TextFieldState* state = field(target);
    Pasteboard* pasteboard = engine_.platform().pasteboard;
    if (!state || !pasteboard)
        return QtFuture::makeReadyFuture();
    state->requestFocus();

    const TextFieldState::Value current = state->value();
    const int length = int(current.text.size());
    int start = length;
    int end = length;
    // The kept selection is used only while the text is unchanged. Taking the min and max handles
    // a backwards selection: on "hello" with a selection from 4 to 1, start is 1 and end is 4, and
    // pasting "XY" gives "hXYo" with the caret at 3.
    if (pastePoint && pastePoint->text == current.text) {
        start =
            std::clamp(std::min(pastePoint->selectionStart, pastePoint->selectionEnd), 0, length);
        end = std::clamp(std::max(pastePoint->selectionStart, pastePoint->selectionEnd), 0, length);
    }
    const QString text = pasteboard->text();
    // An empty pasteboard leaves the text untouched, although focus has already been requested.
    if (text.isEmpty())
        return QtFuture::makeReadyFuture();
    const int caret = start + int(text.size());
    const TextFieldState::Value pasted{current.text.left(start) + text + current.text.mid(end),
                                       caret, caret};
    state->setValue(pasted);
    // Records the pasted result as this field's latest state for the next paste.
    rememberedField_ = target;
    rememberedValue_ = pasted;
    qCDebug(lcHome).noquote() << "[Home] pasted into the" << (slot(target) ? "search" : "note")
                              << "field";
    return QtFuture::makeReadyFuture();
}

} // namespace zorvik
