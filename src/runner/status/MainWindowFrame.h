#pragma once

#include <QRect>

namespace zorvik {

// Where the main window goes on the visible area of a screen (what its panels leave free):
// 80 % of the width between 900 and 1400, 85 % of the height between 600 and 900, centred,
// and never larger than the area itself, so a small screen still shows all of it.
class MainWindowFrame {
public:
    static QRect on(const QRect& visibleArea);
};

} // namespace zorvik
