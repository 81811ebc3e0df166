#include "app/features/clipboard_history/di/ClipboardHistoryBinding.h"

#include "app/common/ToastService.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/db/AppDatabase.h"
#include "app/features/clipboard_history/data/ClipboardBlobStorage.h"
#include "app/features/clipboard_history/data/ClipboardEntryDao.h"
#include "app/features/clipboard_history/data/ClipboardHistoryRepositoryImpl.h"
#include "app/features/clipboard_history/data/MenuChannelClipboardBridge.h"
#include "app/features/clipboard_history/domain/CaptureClipboardEntry.h"
#include "app/features/clipboard_history/domain/ContentHasher.h"
#include "app/features/clipboard_history/domain/DeleteClipboardEntry.h"
#include "app/features/clipboard_history/domain/FilterClipboardEntries.h"
#include "app/features/clipboard_history/domain/ListClipboardEntries.h"
#include "app/features/clipboard_history/domain/PasteClipboardEntry.h"
#include "app/features/clipboard_history/domain/UrlDetector.h"
#include "app/features/clipboard_history/presentation/ClipboardHistoryController.h"
#include "ground/logging/LogCategories.h"
#include "platform/AppDirectories.h"

#include <QDir>

namespace zorvik {
namespace {

// Where the host writes images and thumbnails: the ones no entry names are swept.
QStringList sweptFolders(const AppEngine& engine) {
    const AppDirectories* directories = engine.platform().directories;
    if (!directories || directories->appDataDir().isEmpty())
        return {};
    const QDir data(directories->appDataDir());
    return {data.filePath(QStringLiteral("clipboard_blobs")),
            data.filePath(QStringLiteral("clipboard_thumbs"))};
}

template <typename UseCase> void registerRepositoryUseCase(ServiceContainer& services) {
    services.lazyPut<UseCase>([&services] {
        return std::make_shared<UseCase>(services.findShared<ClipboardHistoryRepository>());
    });
}

} // namespace

void ClipboardHistoryBinding::dependencies(AppEngine& engine) {
    ServiceContainer& services = engine.services();

    services.putPermanent<NativeClipboardBridge>(
        std::make_shared<MenuChannelClipboardBridge>(MenuChannelRouter::instance(engine)));

    services.lazyPut<ClipboardEntryDao>([&services] {
        return std::make_shared<ClipboardEntryDao>(services.findShared<AppDatabase>());
    });
    services.lazyPut<ClipboardBlobStorage>([folders = sweptFolders(engine)] {
        return std::make_shared<ClipboardBlobStorage>(folders);
    });
    services.lazyPut<ClipboardHistoryRepository>([&services] {
        return std::make_shared<ClipboardHistoryRepositoryImpl>(
            services.findShared<ClipboardEntryDao>(), services.findShared<ClipboardBlobStorage>(),
            std::chrono::days(kRetentionDays),
            [] { return QtFuture::makeReadyFuture(qint64(kMaxEntries)); }, kMaxTotalBytes);
    });
    services.lazyPut<ContentHasher>([] { return std::make_shared<ContentHasher>(); });
    services.lazyPut<UrlDetector>([] { return std::make_shared<UrlDetector>(); });
    services.lazyPut<CaptureClipboardEntry>([&services] {
        return std::make_shared<CaptureClipboardEntry>(
            services.findShared<ClipboardHistoryRepository>(), services.findShared<ContentHasher>(),
            services.findShared<UrlDetector>());
    });
    registerRepositoryUseCase<ListClipboardEntries>(services);
    services.lazyPut<FilterClipboardEntries>(
        [] { return std::make_shared<FilterClipboardEntries>(); });
    registerRepositoryUseCase<DeleteClipboardEntry>(services);
    services.lazyPut<PasteClipboardEntry>([&services] {
        return std::make_shared<PasteClipboardEntry>(
            services.findShared<NativeClipboardBridge>(),
            services.findShared<ClipboardHistoryRepository>());
    });

    ToastService::instance(engine);
    auto controller = std::make_shared<ClipboardHistoryController>(
        services.findShared<NativeClipboardBridge>(),
        ClipboardHistoryController::UseCases{services.findShared<CaptureClipboardEntry>(),
                                             services.findShared<ListClipboardEntries>(),
                                             services.findShared<FilterClipboardEntries>(),
                                             services.findShared<DeleteClipboardEntry>(),
                                             services.findShared<PasteClipboardEntry>()},
        MenuChannelRouter::instance(engine), services.findShared<ToastService>());
    services.putPermanent(controller).onInit();

    // Files a crash left between the host's write and the stored row.
    services.find<ClipboardHistoryRepository>()
        .deleteOrphanFiles(ClipboardHistoryRepository::Sweep::atStart)
        .onFailed([](const std::exception& e) {
            qCWarning(lcClipboard).noquote()
                << "[Clipboard] no se pudieron barrer los archivos huérfanos:" << e.what();
        });
}

} // namespace zorvik
