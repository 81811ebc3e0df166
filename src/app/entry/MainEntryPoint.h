#pragma once

namespace zorvik {

class AppEngine;

class MainEntryPoint {
public:
    static void run(AppEngine& engine);

private:
    static void afterModelRuntime(AppEngine& engine);
};

} // namespace zorvik
