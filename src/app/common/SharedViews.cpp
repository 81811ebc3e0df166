#include "app/common/SharedViews.h"

#include "app/common/ToastService.h"
#include "app/core/engine/AppEngine.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QVariantMap>

namespace zorvik {

void SharedViews::install(AppEngine& engine) {
    QQmlContext* context = engine.qml().rootContext();
    context->setContextProperty(QStringLiteral("toastService"), &ToastService::instance(engine));
    const AppVersion& version = engine.platform().version;
    context->setContextProperty(QStringLiteral("appVersion"),
                                QVariantMap{{QStringLiteral("version"), version.version},
                                            {QStringLiteral("buildNumber"), version.buildNumber}});
}

} // namespace zorvik
