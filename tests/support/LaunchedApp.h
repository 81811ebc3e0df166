#pragma once

#include "runner/AppDelegate.h"
#include "support/FutureWait.h"

#include <QTemporaryDir>

namespace zorvik::test {

// Points the app's data and settings into a folder of their own, before anything reads them.
struct FreshHome {
    FreshHome() {
        qputenv("XDG_DATA_HOME", dir.path().toUtf8() + "/data");
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8() + "/config");
    }
    QTemporaryDir dir;
};

// The assembled application over a fresh home.
struct LaunchedApp {
    // False when the launch failed or its panels never came.
    bool launch() {
        return delegate.launch() && waitUntil([&] { return delegate.hasPanels(); }, 20000);
    }

    FreshHome home;
    AppDelegate delegate;
};

} // namespace zorvik::test
