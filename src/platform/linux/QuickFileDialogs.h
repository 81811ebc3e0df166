#pragma once

#include "platform/FileDialogs.h"

namespace zorvik {

// The choosers of QtQuick.Dialogs, always the non-native ones: they open as a popup inside the
// asking window, built by that view's own QML engine, so the focus never leaves the app.
class QuickFileDialogs : public FileDialogs {
public:
    // The object name of an open chooser, for whoever needs to find it in the view.
    static constexpr const char* kObjectName = "zorvikFileDialog";

    QFuture<std::optional<QString>> chooseSavePath(QObject* over,
                                                   const SaveRequest& request) override;
    QFuture<QList<ChosenFile>> chooseFilesToOpen(QObject* over,
                                                 const OpenRequest& request) override;
};

} // namespace zorvik
