#pragma once

#include <QFuture>

#include <chrono>

namespace zorvik {

class AppEngine;

// Starts the engine's on-device model runtime before anything uses it.
class ModelRuntimeStartup {
public:
    static constexpr std::chrono::milliseconds kWait{5000};

    // Registers the llama.cpp runtime over the application data folder unless a ModelRuntime is
    // registered already, and initialises it. The future tells whether the runtime is ready,
    // once it has started or failed, or when `wait` has passed on the engine's clock; the event
    // loop keeps running meanwhile. A runtime that fails or takes longer is removed, so the app
    // runs on with the AI unavailable.
    static QFuture<bool> start(AppEngine& engine, std::chrono::milliseconds wait = kWait);
};

} // namespace zorvik
