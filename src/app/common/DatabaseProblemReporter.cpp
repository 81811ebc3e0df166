#include "app/common/DatabaseProblemReporter.h"

#include "app/common/ToastService.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/db/AppDatabase.h"
#include "channel/DatabaseProblem.h"
#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"

#include <QWindow>

namespace zorvik {

DatabaseProblemReporter::DatabaseProblemReporter(AppDatabase& database, ToastService& toasts,
                                                 MenuChannelRouter& router, QWindow* window)
    : QObject(&database), database_(database), toasts_(toasts), router_(&router) {
    connect(&database, &AppDatabase::unusable, this, &DatabaseProblemReporter::report);
    if (window) {
        connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
            if (visible && !database_.problem().isEmpty())
                toasts_.showError(database_.problem());
        });
    }
    router.addHandler(MenuMethods::kDatabaseUnavailable, [this](const MethodCall& call) {
        const QString message = DatabaseProblem::fromMap(call.arguments).message;
        if (!message.isEmpty())
            toasts_.showError(message);
        return QtFuture::makeReadyFuture();
    });
}

DatabaseProblemReporter::~DatabaseProblemReporter() {
    if (router_)
        router_->removeHandler(MenuMethods::kDatabaseUnavailable);
}

void DatabaseProblemReporter::report(const QString& message) {
    toasts_.showError(message);
    if (!router_)
        return;
    router_->invoke(MenuMethods::kDatabaseUnavailable, DatabaseProblem{message}.toMap())
        .onFailed(this, [](const std::exception& e) {
            qCInfo(lcDatabase).noquote() << "[Database] the host was not told:" << e.what();
            return QVariant();
        });
}

} // namespace zorvik
