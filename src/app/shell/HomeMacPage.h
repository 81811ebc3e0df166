#pragma once

namespace zorvik {

class AppEngine;

// The main window's page (route "/"), where the features meet: registers its controllers in
// order (keyboard events and the key layers above the page, home, note editor, search page),
// runs the AI binding and puts the window's key handling in front of the focused field. Its view
// is HomeMacPage.qml.
class HomeMacPage {
public:
    static constexpr const char* kRoute = "/";

    static void build(AppEngine& engine);
};

} // namespace zorvik
