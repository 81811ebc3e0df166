#include "runner/status/StatusTrayItem.h"

#include "runner/menu/SymbolIconEngine.h"
#include "runner/status/StatusMenuModel.h"

#include <QCursor>

namespace zorvik {

StatusTrayItem::StatusTrayItem(const StatusMenuModel& model, QObject* parent)
    : QObject(parent), model_(model) {
    setMicrophoneMuted(false);
    contextMenu_.setWindowTitle(QStringLiteral("Zorvik commands"));
    tray_.setContextMenu(&contextMenu_);
    connect(&contextMenu_, &QMenu::aboutToShow, this, [this] {
        emit contextMenuOpening();
        rebuildContextMenu();
    });
    connect(&tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason why) {
                if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::DoubleClick)
                    emit menuRequested();
                // A tray that asks for the menu on a right click leaves the showing to the item.
                else if (why == QSystemTrayIcon::Context)
                    contextMenu_.popup(QCursor::pos());
            });
    rebuildContextMenu();
}

void StatusTrayItem::show() {
    tray_.show();
}

QIcon StatusTrayItem::icon(const QString& symbol) {
    return QIcon(new SymbolIconEngine(symbol, QColor(230, 230, 235)));
}

void StatusTrayItem::setMicrophoneMuted(bool muted) {
    if (muted == muted_ && !tray_.icon().isNull())
        return;
    muted_ = muted;
    tray_.setIcon(icon(muted ? QStringLiteral("mic.slash.fill") : QStringLiteral("note.text")));
    tray_.setToolTip(muted ? QStringLiteral("Zorvik — microphone muted")
                           : QStringLiteral("Zorvik"));
}

void StatusTrayItem::rebuildContextMenu() {
    contextMenu_.clear();
    for (const StatusMenuModel::Entry& entry : model_.entries()) {
        if (entry.command == StatusCommand::trackpadLock)
            continue; // a label, not a command
        QAction* action = contextMenu_.addAction(entry.title);
        action->setCheckable(entry.command == StatusCommand::muteMicrophone);
        action->setChecked(entry.checked);
        const StatusCommand command = entry.command;
        connect(action, &QAction::triggered, this,
                [this, command] { emit commandChosen(command); });
        if (command == StatusCommand::muteMicrophone ||
            command == StatusCommand::toggleMainWindow || command == StatusCommand::importNotes ||
            command == StatusCommand::openSettings || command == StatusCommand::checkForUpdates)
            contextMenu_.addSeparator();
    }
}

} // namespace zorvik
