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

namespace zorvik {

void ClipboardHistoryBinding::dependencies(AppEngine& engine) {
    ServiceContainer& c = engine.services();
    ServiceContainer* s = &c;

    c.putPermanent<NativeClipboardBridge>(
        std::make_shared<MenuChannelClipboardBridge>(MenuChannelRouter::instance(engine)));

    c.lazyPut<ClipboardEntryDao>(
        [s] { return std::make_shared<ClipboardEntryDao>(s->find<AppDatabase>()); });
    c.lazyPut<ClipboardBlobStorage>([] { return std::make_shared<ClipboardBlobStorage>(); });
    c.lazyPut<ClipboardHistoryRepository>([s] {
        return std::make_shared<ClipboardHistoryRepositoryImpl>(
            s->find<ClipboardEntryDao>(), s->find<ClipboardBlobStorage>(),
            std::chrono::days(kRetentionDays),
            [] { return QtFuture::makeReadyFuture(qint64(kMaxEntries)); });
    });
    c.lazyPut<ContentHasher>([] { return std::make_shared<ContentHasher>(); });
    c.lazyPut<UrlDetector>([] { return std::make_shared<UrlDetector>(); });
    c.lazyPut<CaptureClipboardEntry>([s] {
        return std::make_shared<CaptureClipboardEntry>(s->find<ClipboardHistoryRepository>(),
                                                       s->find<ContentHasher>(),
                                                       s->find<UrlDetector>());
    });
    c.lazyPut<ListClipboardEntries>(
        [s] { return std::make_shared<ListClipboardEntries>(s->find<ClipboardHistoryRepository>()); });
    c.lazyPut<FilterClipboardEntries>([] { return std::make_shared<FilterClipboardEntries>(); });
    c.lazyPut<DeleteClipboardEntry>(
        [s] { return std::make_shared<DeleteClipboardEntry>(s->find<ClipboardHistoryRepository>()); });
    c.lazyPut<PasteClipboardEntry>(
        [s] { return std::make_shared<PasteClipboardEntry>(s->find<NativeClipboardBridge>()); });

    auto controller = std::make_shared<ClipboardHistoryController>(
        c.find<NativeClipboardBridge>(),
        ClipboardHistoryController::UseCases{
            c.find<CaptureClipboardEntry>(), c.find<ListClipboardEntries>(),
            c.find<FilterClipboardEntries>(), c.find<DeleteClipboardEntry>(),
            c.find<PasteClipboardEntry>()},
        MenuChannelRouter::instance(engine), ToastService::instance(engine));
    c.putPermanent(controller).onInit();
}

} // namespace zorvik
