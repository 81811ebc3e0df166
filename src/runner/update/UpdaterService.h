#pragma once

#include "ground/async/RepeatingTask.h"
#include "runner/update/UpdateFeedReader.h"
#include "runner/update/UpdatePrompt.h"

#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class MethodChannel;

// Checks the update feed and tells every engine which version is waiting, so each window can
// show its badge. Scheduled checks stay quiet unless they find a newer version, and even then
// show the dialog only while the user is in the app: otherwise the badge is the reminder. A
// check the user asked for always answers.
class UpdaterService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstCheckDelay = std::chrono::minutes(1);
    static constexpr std::chrono::milliseconds kCheckInterval = std::chrono::hours(24);

    using ChannelSource = std::function<MethodChannel*()>;

    UpdaterService(QUrl feed, QString currentVersion, std::unique_ptr<UpdateFeedReader> reader,
                   std::unique_ptr<UpdatePrompt> prompt, Clock& clock = Clock::system(),
                   QObject* parent = nullptr);
    ~UpdaterService() override;

    // The engines in the order they hear of an update: main, translate, clipboard.
    void setChannels(QList<ChannelSource> channels) { channels_ = std::move(channels); }
    void startScheduledChecks();

    // The user-initiated check, with the dialog whatever it finds.
    void checkForUpdates();
    void broadcast(const std::optional<QString>& version);
    const std::optional<QString>& availableVersion() const { return availableVersion_; }

    // Whether the user is in the app right now (one of its windows has the focus).
    std::function<bool()> isInImmediateFocus = [] {
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    };

private:
    void check(bool userInitiated);
    void found(const UpdateFeed& feed, bool userInitiated);

    QUrl feed_;
    QString currentVersion_;
    std::unique_ptr<UpdateFeedReader> reader_;
    std::unique_ptr<UpdatePrompt> prompt_;
    QList<ChannelSource> channels_;
    std::optional<QString> availableVersion_;
    Clock& clock_;
    TimerHandle firstCheck_;
    RepeatingTask dailyCheck_;
    bool checking_ = false;
};

} // namespace zorvik
