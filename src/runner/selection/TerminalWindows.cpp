#include "runner/selection/TerminalWindows.h"

#include <QStringList>

namespace zorvik {

bool TerminalWindows::isTerminal(const QString& windowClass) {
    static const QStringList classes = {"xterm",
                                        "uxterm",
                                        "gnome-terminal",
                                        "gnome-terminal-server",
                                        "konsole",
                                        "xfce4-terminal",
                                        "mate-terminal",
                                        "lxterminal",
                                        "qterminal",
                                        "terminator",
                                        "tilix",
                                        "alacritty",
                                        "kitty",
                                        "urxvt",
                                        "rxvt",
                                        "st-256color",
                                        "st",
                                        "foot",
                                        "wezterm",
                                        "org.wezfurlong.wezterm",
                                        "sakura",
                                        "terminology",
                                        "guake",
                                        "tilda",
                                        "yakuake",
                                        "eterm",
                                        "cool-retro-term",
                                        "kgx",
                                        "org.gnome.console",
                                        "ptyxis"};
    return classes.contains(windowClass.trimmed(), Qt::CaseInsensitive);
}

} // namespace zorvik
