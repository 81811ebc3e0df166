#pragma once

namespace zorvik {

class AppEngine;

class ClipboardMainEntryPoint {
public:
    static void run(AppEngine& engine);
};

} // namespace zorvik
