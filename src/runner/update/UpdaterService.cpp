#include "runner/update/UpdaterService.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "channel/UpdateState.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {

UpdaterService::UpdaterService(QUrl feed, QString currentVersion,
                               std::unique_ptr<UpdateFeedReader> reader,
                               std::unique_ptr<UpdatePrompt> prompt, Clock& clock, QObject* parent)
    : QObject(parent), feed_(std::move(feed)), currentVersion_(std::move(currentVersion)),
      reader_(std::move(reader)), prompt_(std::move(prompt)), clock_(clock), dailyCheck_(clock) {}

UpdaterService::~UpdaterService() = default;

void UpdaterService::startScheduledChecks() {
    if (feed_.isEmpty())
        return;
    firstCheck_.stop();
    dailyCheck_.stop();
    firstCheck_ = clock_.singleShot(kFirstCheckDelay, this, [this] {
        dailyCheck_.start(kCheckInterval, this, [this] { check(false); });
        check(false);
    });
}

void UpdaterService::checkForUpdates() {
    check(true);
}

void UpdaterService::check(bool userInitiated) {
    if (feed_.isEmpty()) {
        if (userInitiated)
            prompt_->showMessage(QStringLiteral("No update feed is configured for this build."));
        return;
    }
    if (checking_)
        return;
    checking_ = true;
    reader_->fetch(feed_).then(this, [this, userInitiated](const UpdateFeedReader::Result& result) {
        checking_ = false;
        if (const auto* feed = std::get_if<UpdateFeed>(&result))
            return found(*feed, userInitiated);
        const QString why = std::get<QString>(result);
        qCWarning(lcUpdate).noquote() << "[Update]" << why;
        if (userInitiated)
            prompt_->showMessage(why);
    });
}

void UpdaterService::found(const UpdateFeed& feed, bool userInitiated) {
    if (!UpdateFeed::isNewer(feed.version, currentVersion_)) {
        if (userInitiated)
            prompt_->showMessage(
                QStringLiteral("Zorvik %1 is the newest version.").arg(currentVersion_));
        return;
    }
    // Announced at once, withdrawn once the user has seen the dialog. A scheduled check while
    // the user works elsewhere opens no dialog over their windows: the badge reminds them.
    broadcast(feed.version);
    if (!userInitiated && !isInImmediateFocus())
        return;
    prompt_->showAvailable(feed.version, currentVersion_, feed.notes,
                           [this] { broadcast(std::nullopt); });
}

void UpdaterService::broadcast(const std::optional<QString>& version) {
    availableVersion_ = version;
    const QVariantMap payload = UpdateState{version}.toMap();
    for (const ChannelSource& source : channels_) {
        if (MethodChannel* channel = source ? source() : nullptr)
            channel->invokeMethod(QString::fromLatin1(MenuMethods::kUpdateAvailable), payload);
    }
}

} // namespace zorvik
