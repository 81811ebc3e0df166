#pragma once

#include "app/common/keyboard/KeyLayers.h"
#include "app/common/keyboard/KeyPress.h"
#include "app/common/keyboard/KeyboardEvent.h"
#include "app/common/keyboard/SettingsShortcut.h"
#include "app/common/keyboard/TextFieldTarget.h"
#include "app/common/presentation/TextFieldState.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "ground/async/Clock.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <optional>

namespace zorvik {

class AppEngine;
class KeyboardEventsController;
class NoteCardFocus;
class SearchNotesController;

// The main window's keyboard: turns keys into events on the bus, runs the two confirm gestures
// (⌘Q twice to quit, hold ⌘⌫ to delete), follows which text field was focused last and pastes
// into it when the host asks.
class HomeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool createMode READ createMode NOTIFY createModeChanged)
    Q_PROPERTY(bool quitConfirmationVisible READ quitConfirmationVisible NOTIFY
                   quitConfirmationVisibleChanged)
    // What the overlays above the page take their keys and host calls from.
    Q_PROPERTY(zorvik::KeyLayers* keyLayers READ keyLayers CONSTANT)
    Q_PROPERTY(zorvik::MenuChannelRouter* menuChannel READ menuChannel CONSTANT)
    // Null when the engine has no in-app shortcut.
    Q_PROPERTY(zorvik::SettingsShortcut* settingsShortcut READ settingsShortcut CONSTANT)
public:
    static constexpr std::chrono::milliseconds kQuitWindow{2000};
    static constexpr std::chrono::milliseconds kHoldToDelete{1000};

    HomeController(AppEngine& engine, KeyboardEventsController& events, KeyLayers& layers,
                   Clock& clock);
    ~HomeController() override;

    static HomeController* create(QQmlEngine* qml, QJSEngine*);

    // Listens to the bus and registers "pasteIntoEditor".
    void onInit();
    void onClose();

    bool createMode() const { return createMode_; }
    bool quitConfirmationVisible() const { return quitArmed_; }
    KeyLayers* keyLayers() const { return &layers_; }
    MenuChannelRouter* menuChannel() const { return router_; }
    SettingsShortcut* settingsShortcut() const;

    // Whether the key was taken. Sees every key of the window before the focused field does;
    // the screens shown above the page see it before the page's rules.
    bool handleGlobalKeyEvent(const KeyPress& key);

    // The registered search page controller and its card focus, or null.
    SearchNotesController* searchNotesController() const;
    NoteCardFocus* noteCardFocus() const;

    // Starts following the focus of one of the two fields.
    void trackField(TextFieldTarget target, TextFieldState* field);

    // The host's "pasteIntoEditor": the pasteboard's text into the last focused field, over the
    // selection it had, or at its end when its text changed since.
    QFuture<void> _pasteIntoEditor();

signals:
    void createModeChanged();
    void quitConfirmationVisibleChanged();

private:
    bool opensSettings(const KeyPress& key) const;
    bool applyRules(const KeyPress& key);
    void openSettings();
    bool searchModeRules(const KeyPress& key);
    // The event a key of the search-mode rules stands for, if any.
    std::optional<KeyboardEvent> searchModeEvent(const KeyPress& key, NoteCardFocus* focus) const;
    void quitStep();
    void armQuit();
    void disarmQuit();
    void startHoldToDelete();
    void checkHold();
    void endHold();
    void setCreateMode(bool createMode);
    void onBusEvent(const KeyboardEvent& event);
    void fieldFocusChanged(TextFieldTarget target);
    bool shown(TextFieldTarget target) const;
    TextFieldState* field(TextFieldTarget target) const;
    void emitEvent(const KeyboardEvent& event);

    AppEngine& engine_;
    KeyboardEventsController& events_;
    KeyLayers& layers_;
    Clock& clock_;
    bool initialised_ = false;
    // Kept from onInit: the engine's container is gone by the time the controller closes.
    QPointer<MenuChannelRouter> router_;

    bool createMode_ = true;
    bool quitArmed_ = false;
    TimerHandle quitTimer_;

    bool holdRunning_ = false;
    std::optional<qint64> holdStart_;
    bool holdFired_ = false;
    TimerHandle holdCheck_;

    QPointer<TextFieldState> fields_[2];
    std::optional<TextFieldTarget> rememberedField_;
    std::optional<TextFieldState::Value> rememberedValue_;
};

} // namespace zorvik
