/*
 * Names every method of the menu channel as string constants, grouped by the direction the call
 * travels, with one group that goes both ways. The values are the exact words carried as
 * MethodCall::method, so changing one changes what the receiving side must match.
 */
#pragma once

// Every method name of the menu channel, in both directions.
namespace zorvik::MenuMethods {

// Host to App.
inline constexpr const char* kShortcutUsed = "shortcutUsed";
inline constexpr const char* kTelemetryEvent = "telemetryEvent";
inline constexpr const char* kExportAll = "exportAll";
inline constexpr const char* kImport = "import";
inline constexpr const char* kOpenSettings = "openSettings";
inline constexpr const char* kPasteIntoEditor = "pasteIntoEditor";
inline constexpr const char* kHeadlessCaptureEditor = "headlessCaptureEditor";
inline constexpr const char* kHeadlessTranslate = "headlessTranslate";
inline constexpr const char* kHeadlessTranslateCancel = "headlessTranslateCancel";
inline constexpr const char* kHeadlessAcceptToEditor = "headlessAcceptToEditor";
inline constexpr const char* kUpdateAvailable = "updateAvailable";
// Its argument is the map of ClipboardCaptureEvent::toMap, which the App reads with fromMap;
// fromMap throws when the type or the copy time is missing.
inline constexpr const char* kClipboardEntryCaptured = "clipboardEntryCaptured";
inline constexpr const char* kClipboardPanelShown = "clipboardPanelShown";
inline constexpr const char* kTranslateShow = "translateShow";
inline constexpr const char* kTranslateToken = "translateToken";
inline constexpr const char* kTranslateDone = "translateDone";
inline constexpr const char* kTranslateError = "translateError";
inline constexpr const char* kTranslateDismiss = "translateDismiss";
inline constexpr const char* kTranslateRestoreLast = "translateRestoreLast";
inline constexpr const char* kTranslatePanelShown = "translatePanelShown";
// The panel shows once the selected text is in: the screen may get its first frame ready.
inline constexpr const char* kTranslatePanelWillShow = "translatePanelWillShow";
inline constexpr const char* kTranslateFocusPanel = "translateFocusPanel";

// Both ways: the App tells the host that its database cannot be used, and the host tells the
// other engines.
inline constexpr const char* kDatabaseUnavailable = "databaseUnavailable";

// App to host.
inline constexpr const char* kUpdateState = "updateState";
inline constexpr const char* kUpdateCheck = "updateCheck";
inline constexpr const char* kOpenUrl = "openUrl";
inline constexpr const char* kQuit = "quit";
inline constexpr const char* kHeadlessShowEditorText = "headlessShowEditorText";
inline constexpr const char* kHeadlessTranslateToken = "headlessTranslateToken";
inline constexpr const char* kHeadlessTranslateDone = "headlessTranslateDone";
inline constexpr const char* kHeadlessTranslateError = "headlessTranslateError";
inline constexpr const char* kHeadlessDismissPanel = "headlessDismissPanel";
// Answered with HotkeyRow maps, which fromMap reads strictly.
inline constexpr const char* kHotkeysGet = "hotkeysGet";
// Answered with a HotkeyRecording map: either the captured key code, modifiers and display, or
// only cancelled set to true.
inline constexpr const char* kHotkeyStartRecording = "hotkeyStartRecording";
inline constexpr const char* kHotkeyCancelRecording = "hotkeyCancelRecording";
// hotkeySet and hotkeyReset take their arguments under the HotkeyKeys words and, like hotkeysGet
// and hotkeysResetAll, are answered with HotkeyRow maps.
inline constexpr const char* kHotkeySet = "hotkeySet";
inline constexpr const char* kHotkeyReset = "hotkeyReset";
inline constexpr const char* kHotkeysResetAll = "hotkeysResetAll";
inline constexpr const char* kAgentsVisibilityGet = "agentsVisibilityGet";
inline constexpr const char* kAgentVisibilitySet = "agentVisibilitySet";
inline constexpr const char* kClipboardHidePanel = "clipboardHidePanel";
// Card frames have the shape ChannelArguments::rectangleValue reads, a map of the four
// CardFrameKeys numbers, and a frame missing any of them reads as no rectangle.
inline constexpr const char* kClipboardUpdateCardFrames = "clipboardUpdateCardFrames";
inline constexpr const char* kClipboardStartWindowDrag = "clipboardStartWindowDrag";
inline constexpr const char* kClipboardRememberFrontmost = "clipboardRememberFrontmost";
// Like clipboardPaste, puts the entry back as plain text only, under the plainText key; an entry
// with nothing the pasteboard can take is answered with NOTHING_TO_WRITE.
inline constexpr const char* kClipboardSetPasteboard = "clipboardSetPasteboard";
inline constexpr const char* kClipboardPaste = "clipboardPaste";
inline constexpr const char* kClipboardCheckAccessibility = "clipboardCheckAccessibility";
inline constexpr const char* kClipboardRequestAccessibility = "clipboardRequestAccessibility";
inline constexpr const char* kClipboardShowInFinder = "clipboardShowInFinder";
inline constexpr const char* kClipboardQuickLook = "clipboardQuickLook";
inline constexpr const char* kClipboardOpenUrl = "clipboardOpenUrl";
inline constexpr const char* kTranslateRequest = "translateRequest";
inline constexpr const char* kTranslateUpdateCardFrames = "translateUpdateCardFrames";
inline constexpr const char* kTranslateSetPanelWide = "translateSetPanelWide";
inline constexpr const char* kTranslatePanelReady = "translatePanelReady";
inline constexpr const char* kTranslateCancel = "translateCancel";
inline constexpr const char* kTranslateHidePanel = "translateHidePanel";
inline constexpr const char* kTranslatePaste = "translatePaste";
inline constexpr const char* kTranslateAcceptToEditor = "translateAcceptToEditor";
inline constexpr const char* kTranslateCheckAccessibility = "translateCheckAccessibility";
inline constexpr const char* kTranslateRequestAccessibility = "translateRequestAccessibility";

} // namespace zorvik::MenuMethods
