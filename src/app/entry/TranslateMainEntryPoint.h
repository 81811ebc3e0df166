#pragma once

namespace zorvik {

class AppEngine;

class TranslateMainEntryPoint {
public:
    static void run(AppEngine& engine);
};

} // namespace zorvik
