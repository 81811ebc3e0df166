/*
 * Builds the shortcuts overlay's fixed help text: three tabs of sections and a footer, each built
 * once on first use and kept in a function-local static. Rows made by hotkey carry an id, which
 * resolveGlobalShortcutKeys matches against the hot keys loaded from the host. The footer's
 * Settings row carries the action id that the overlay state uses to show the in-app shortcut. All
 * other rows show the caps written here.
 */
#include "app/features/shortcuts_overlay/presentation/ShortcutsContent.h"

#include "app/common/presentation/HotkeyChips.h"

namespace zorvik {
namespace {

// Plain key caps: not syntax, with no hot key id and no action.
Shortcut keys(QStringList caps, QString label) {
    return {std::move(caps), std::move(label), false, std::nullopt, std::nullopt};
}

// Same shape as keys, but isSyntax marks the strings as query-syntax chips.
Shortcut syntax(QStringList chips, QString label) {
    return {std::move(chips), std::move(label), true, std::nullopt, std::nullopt};
}

// The id ties the row to a loaded Hotkey with the same id; until one is found, the caps written
// here are shown.
Shortcut hotkey(QStringList caps, QString label, int id) {
    return {std::move(caps), std::move(label), false, id, std::nullopt};
}

QList<ShortcutTab> buildTabs() {
    // A nullopt section title means the section has no heading, and nullopt as the last member
    // means the tab has no example.
    const ShortcutTab creation{
        "Note creation",
        "✎",
        {{std::nullopt,
          {keys({"⌘", "K"}, "Focus the new note field"), keys({"⌘", "S"}, "Save the current note"),
           keys({"⌘", "Esc"}, "Cancel editing")}}},
        std::nullopt};
    const ShortcutTab search{
        "Filter / Search",
        "⌕",
        {{"NAVIGATE",
          {keys({"⌘", "F"}, "Focus the search field"),
           keys({"⌘", "1 – 0"}, "Focus note by index (1–10)"), keys({"↵"}, "Edit the focused note"),
           keys({"⌘", "O"}, "View overview of the focused note"),
           keys({"⌘", "C"}, "Copy the focused note (in overview)"),
           keys({"⌘", "Esc"}, "Close the overview")}},
         {"NOTE ACTIONS",
          {keys({"⌘", "E"}, "Export the focused note as .md"),
           keys({"⇧", "⌘", "E"}, "Export all as .zorvik"),
           keys({"⇧", "⌘", "I"}, "Import .zorvik or .md"),
           keys({"⌘", "⌫"}, "HOLD to delete the focused note"),
           keys({"⇧", "⌘", "⌫"}, "Delete ALL notes")}},
         {"ADVANCED SEARCH",
          {keys({"⌘", "T"}, "Toggle Normal / Advanced mode"), syntax({"||"}, "OR operator"),
           syntax({"&&"}, "AND operator"), syntax({"#title"}, "Search in the title"),
           syntax({"[tag1, tag2]"}, "Search by tags")}}},
        AdvancedExample{"Advanced search example:", "#project && [brisel, tamra] || todo",
                        "Notes with \"project\" in the title AND tagged \"brisel\" or \"tamra\", "
                        "OR containing \"todo\"."}};
    // The hot key ids here and in the footer must match the ids the host reports; otherwise these
    // rows keep showing the written caps.
    const ShortcutTab assist{
        "AI Assist",
        "✦",
        {{"TRIGGER — WORKS IN ANY APP",
          {hotkey({"⌃", "⌥", "⌘", "T"}, "Translate (auto-detects EN ↔ ES)", 3),
           hotkey({"⌃", "⌥", "⌘", "O"}, "Correct spelling & grammar", 4),
           hotkey({"⌃", "⌥", "⌘", "E"}, "Improve / rewrite the text", 5),
           hotkey({"⌃", "⌥", "⌘", "L"}, "Restore the last AI panel", 6)}},
         {"IN THE AI PANEL",
          {keys({"Esc"}, "Close (cancels if generating)"),
           keys({"↵"}, "Accept (from the editor) / Paste (other apps)"),
           keys({"C"}, "Copy the result")}},
         {"IMPROVE TONES (⌃⌥⌘E)",
          {syntax({"More professional", "More friendly", "…"},
                  "Click a tone chip to re-write with that tone"),
           syntax({"Custom tone…"}, "Type your own tone and press ↵ to re-write")}}},
        AdvancedExample{"Where does the text come from?",
                        "Zorvik focused → selection or full note  ·  other app → its selection",
                        "Accept replaces the text right in your note; Paste sends the result back "
                        "to the app you triggered it from."}};
    // This order is the tab order; kTabCount and the 1–3 key selection in ShortcutsOverlayState
    // assume exactly these three tabs.
    return {creation, search, assist};
}

QList<Shortcut> buildFooter() {
    // Written as a full aggregate because none of the helpers sets an action id.
    return {keys({"⌘", "/"}, "This menu"),
            {{"⌘", ","}, "Settings", false, std::nullopt, QStringLiteral("openSettings")},
            hotkey({"⇧", "⌘", "Space"}, "Show/hide app", 1),
            hotkey({"⇧", "⌘", "V"}, "Clipboard history", 2),
            keys({"⌘", "Q"}, "Press twice to quit")};
}

} // namespace

const QList<ShortcutTab>& ShortcutsContent::tabs() {
    // Built on the first call; C++ makes this initialisation thread-safe, and the reference stays
    // valid for the rest of the program.
    static const QList<ShortcutTab> content = buildTabs();
    return content;
}

const QList<Shortcut>& ShortcutsContent::footer() {
    static const QList<Shortcut> rows = buildFooter();
    return rows;
}

QStringList ShortcutsContent::resolveGlobalShortcutKeys(const QStringList& defaultKeys,
                                                        const QList<Hotkey>& hotkeys, int id) {
    // The first hot key with the id wins. With no such hot key, for example before the host has
    // answered and the list is empty, defaultKeys come back unchanged.
    for (const Hotkey& hotkey : hotkeys) {
        if (hotkey.id == id)
            return HotkeyChips::splitDisplay(hotkey.display);
    }
    return defaultKeys;
}

} // namespace zorvik
