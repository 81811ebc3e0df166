#pragma once

namespace zorvik {

class AppEngine;

// Registers the database, the notes data layer and NotesController in the engine's service
// container, each built on its first request; registrations that exist already are kept.
class NotesBinding {
public:
    static void dependencies(AppEngine& engine);
};

} // namespace zorvik
