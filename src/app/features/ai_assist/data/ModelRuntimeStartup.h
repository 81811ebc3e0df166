#pragma once

namespace zorvik {

class AppEngine;

// Starts the engine's on-device model runtime before anything uses it.
class ModelRuntimeStartup {
public:
    static constexpr int kWaitMs = 5000;

    // Registers the llama.cpp runtime over the application data folder unless a ModelRuntime is
    // registered already, initialises it and waits for it, at most waitMs, keeping the event loop
    // running. A runtime that fails or takes longer is removed, so
    // the app runs on with the AI unavailable. Returns whether the runtime is ready.
    static bool run(AppEngine& engine, int waitMs = kWaitMs);
};

} // namespace zorvik
