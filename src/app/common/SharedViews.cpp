#include "app/common/SharedViews.h"

#include "app/common/AppFonts.h"
#include "app/common/AppVersionInfo.h"
#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"

namespace zorvik {

void SharedViews::install(AppEngine& engine) {
    AppFonts::load();
    ToastService::instance(engine);
    if (!engine.services().isRegistered<AppVersionInfo>())
        engine.services().putPermanent(std::make_shared<AppVersionInfo>(engine.platform().version));
}

} // namespace zorvik
