#pragma once

#include <QQuickWindow>

namespace zorvik {

// The translate panel's window: frameless, kept above other windows, out of the task bar, with
// a transparent background for the App's card and the host's backdrop.
class TranslatePanelWindow : public QQuickWindow {
    Q_OBJECT
public:
    static constexpr QSize kCompactSize{620, 580};
    static constexpr QSize kWideSize{1060, 640};

    TranslatePanelWindow();
};

} // namespace zorvik
