#pragma once

namespace zorvik {

class AppEngine;

// Registers the main engine's AI objects: the model engine (on the engine's ModelRuntime, when it
// started), the three services, the editor's AI controller and the headless translation
// controller. Runs once; later calls
// find everything registered and do nothing.
class AiAssistBinding {
public:
    static void dependencies(AppEngine& engine);
};

} // namespace zorvik
