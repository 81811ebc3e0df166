#pragma once

namespace zorvik {

class AppEngine;

// Registers the translate panel's controller in its engine.
class TranslateShortcutBinding {
public:
    static void dependencies(AppEngine& engine);
};

} // namespace zorvik
