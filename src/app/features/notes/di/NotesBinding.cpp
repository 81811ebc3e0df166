#include "app/features/notes/di/NotesBinding.h"

#include "app/common/DatabaseProblemReporter.h"
#include "app/common/ToastService.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/di/ServiceContainer.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/features/notes/data/datasources/NotesLocalDataSourceImpl.h"
#include "app/features/notes/data/repositories/NotesRepositoryImpl.h"
#include "app/features/notes/domain/usecases/CreateNote.h"
#include "app/features/notes/domain/usecases/DeleteNote.h"
#include "app/features/notes/domain/usecases/ReadStoredNotes.h"
#include "app/features/notes/domain/usecases/UpdateNote.h"
#include "app/features/notes/domain/usecases/WatchAllNotes.h"
#include "app/features/notes/presentation/controllers/NotesController.h"
#include "app/features/notes/presentation/transfer/NoteTransfer.h"
#include "platform/AppDirectories.h"

#include <stdexcept>

namespace zorvik {
namespace {

template <typename UseCase> void registerUseCase(ServiceContainer& services) {
    services.lazyPut<UseCase>(
        [&services] { return std::make_shared<UseCase>(services.findShared<NotesRepository>()); });
}

} // namespace

void NotesBinding::dependencies(AppEngine& engine) {
    ServiceContainer& services = engine.services();
    AppEngine* owner = &engine;
    services.lazyPut<AppDatabase>([owner] {
        const AppDirectories* directories = owner->platform().directories;
        if (!directories)
            throw std::logic_error("the engine has no application directories");
        auto database = std::make_shared<AppDatabase>(*directories);
        new DatabaseProblemReporter(*database, ToastService::instance(*owner),
                                    MenuChannelRouter::instance(*owner), owner->window());
        return database;
    });
    services.lazyPut<NotesLocalDataSource>([&services] {
        return std::make_shared<NotesLocalDataSourceImpl>(services.findShared<AppDatabase>());
    });
    services.lazyPut<NotesRepository>([&services] {
        return std::make_shared<NotesRepositoryImpl>(services.findShared<NotesLocalDataSource>());
    });
    registerUseCase<CreateNote>(services);
    registerUseCase<UpdateNote>(services);
    registerUseCase<DeleteNote>(services);
    registerUseCase<WatchAllNotes>(services);
    registerUseCase<ReadStoredNotes>(services);
    services.lazyPut<NotesController>([owner, &services] {
        ToastService::instance(*owner);
        return std::make_shared<NotesController>(
            services.findShared<CreateNote>(), services.findShared<UpdateNote>(),
            services.findShared<DeleteNote>(), services.findShared<WatchAllNotes>(),
            services.findShared<ReadStoredNotes>(), services.findShared<ToastService>());
    });
    services.lazyPut<NotesTransfer>([owner, &services] {
        return std::make_shared<NoteTransfer>(
            services.find<NotesController>(), ToastService::instance(*owner),
            owner->platform().fileDialogs, [owner]() -> QObject* { return owner->rootItem(); },
            owner->clock());
    });
}

} // namespace zorvik
