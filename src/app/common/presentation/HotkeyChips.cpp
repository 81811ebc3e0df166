/*
 * Splits a shortcut's display text into key caps and gives each cap a width for the settings
 * drawer or the shortcuts overlay.
 */
#include "app/common/presentation/HotkeyChips.h"

namespace zorvik {
namespace {

bool isModifierSymbol(QChar c) {
    return c == u'⌘' || c == u'⇧' || c == u'⌥' || c == u'⌃';
}

} // namespace

QStringList HotkeyChips::splitDisplay(const QString& display) {
    QStringList caps;
    qsizetype i = 0;
    // For "⌘⇧K" this yields ⌘, ⇧ and K; a modifier after any other character stays inside the last
    // cap, and empty text gives no caps.
    while (i < display.size() && isModifierSymbol(display[i]))
        caps << display.mid(i++, 1);
    if (i < display.size())
        caps << display.mid(i);
    return caps;
}

int HotkeyChips::drawerCapWidth(const QString& label) {
    if (label.size() == 1 && isModifierSymbol(label[0]))
        return 30;
    if (label == QLatin1String("Esc"))
        return 42;
    if (label == QLatin1String("Space"))
        return 72;
    return label.size() == 1 ? 28 : 48;
}

int HotkeyChips::overlayCapWidth(const QString& label) {
    // Unlike the drawer, ⌫ gets the symbol width here: 40, where the drawer gives it the
    // single-character 28.
    static const QStringList symbols{"⌘", "⌫", "⇧", "⌃", "⌥"};
    if (symbols.contains(label))
        return 40;
    if (label == QLatin1String("Esc"))
        return 55;
    if (label == QLatin1String("Space"))
        return 75;
    return label.size() == 1 ? 35 : 50;
}

} // namespace zorvik
