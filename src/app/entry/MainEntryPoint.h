#pragma once

namespace zorvik {

class AppEngine;

class MainEntryPoint {
public:
    static void run(AppEngine& engine);
};

} // namespace zorvik
