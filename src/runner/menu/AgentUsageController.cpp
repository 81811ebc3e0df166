/*
 * Keeps the state behind the coding-agent rows and moves it between the user defaults, the usage
 * provider and the view. The constructor reads the stored accordion and consent flags and the last
 * session share, then lists the visible agents. A fetch goes to the provider behind a guarded
 * pointer, and handleFetchResult() then renders new texts, signs out, marks a reconnect, or drops
 * a transient failure; every outcome it keeps ends in changed(). credits() and disconnect() are
 * the user's ways into and out of consent, and rowClicked() toggles the accordion and reports the
 * click.
 */
#include "runner/menu/AgentUsageController.h"

#include "platform/KeyValueStore.h"
#include "runner/menu/AgentUsageTexts.h"
#include "runner/usage/ClaudeUsageProvider.h"

#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace zorvik {
namespace {

const QString kExpandedKey = QStringLiteral("agentUsage.expanded.v1");
const QString kAuthorizedKey = QStringLiteral("agentUsage.authorized.v2");
const QString kOldAuthorizedKey = QStringLiteral("agentUsage.authorized.v1");
const QString kSessionKey = QStringLiteral("agentUsage.session.v1");
const QString kSessionPlaceholder = QStringLiteral("Session —");

// Only a stored bool that is true counts; a missing key or a value of another type, such as the
// string "true", reads as false.
bool storedBool(const KeyValueStore& store, const QString& key) {
    const QVariant value = store.value(key);
    return value.typeId() == QMetaType::Bool && value.toBool();
}

// Accepts a double or either integer type; any other type, a string included, is not taken as a
// session share.
bool isNumber(const QVariant& value) {
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
           value.typeId() == QMetaType::Int;
}

} // namespace

AgentUsageController::AgentUsageController(Dependencies dependencies, QObject* parent)
    : QObject(parent), userDefaults_(*dependencies.userDefaults),
      provider_(std::move(dependencies.provider)), track_(std::move(dependencies.track)),
      askConsent_(std::move(dependencies.askConsent)) {
    // An empty telemetry callback becomes a no-op, so rowClicked() can call track_ without a
    // check.
    if (!track_)
        track_ = [](const QString&, const QMap<QString, QString>&) {};
    isExpanded_ = storedBool(userDefaults_, kExpandedKey);
    isAuthorized_ = storedBool(userDefaults_, kAuthorizedKey);
    lines_.session = kSessionPlaceholder;
    // The earlier consent key is removed, not migrated: only kAuthorizedKey decides isAuthorized_.
    userDefaults_.remove(kOldAuthorizedKey);
    const QVariant session = userDefaults_.value(kSessionKey);
    // The last session share is restored only while authorized, so the ring can show it before the
    // first fetch; the texts stay at their placeholder until a fetch succeeds.
    if (isAuthorized_ && isNumber(session))
        sessionProgress_ = session.toDouble();
    reloadAgents();
}

AgentUsageController::~AgentUsageController() = default;

void AgentUsageController::reloadAgents() {
    // Rebuilt from scratch each time, in registry order, so agents hidden since the last call drop
    // out.
    visibleAgents_.clear();
    for (const AgentRegistry::Agent& agent : AgentRegistry::all())
        if (AgentRegistry::isVisible(userDefaults_, agent.id))
            visibleAgents_.append(agent);
}

void AgentUsageController::refresh() {
    // Routine fetches are never interactive and never confirm consent.
    if (isAuthorized_ && claudeVisible())
        fetch(false, false);
}

bool AgentUsageController::claudeVisible() const {
    return std::any_of(visibleAgents_.cbegin(), visibleAgents_.cend(),
                       [](const AgentRegistry::Agent& agent) { return agent.id == kClaudeId; });
}

int AgentUsageController::shownScopedCount() const {
    // Capped at kMaxScoped, so five scoped limits show three; zero before any successful fetch and
    // after sign-out.
    return usage_ ? std::min(int(usage_->scopedWeekly.size()), kMaxScoped) : 0;
}

int AgentUsageController::shownModelCount() const {
    return usage_ ? std::min(int(usage_->models.size()), kMaxModels) : 0;
}

QString AgentUsageController::creditsTitle() const {
    return needsReconnect_ ? QStringLiteral("Reconnect Claude")
                           : QStringLiteral("See Claude Credits");
}

QString AgentUsageController::chevronDescription() const {
    return isExpanded_ ? QStringLiteral("Collapse") : QStringLiteral("Expand");
}

void AgentUsageController::fetch(bool interactive, bool confirmAuthorization) {
    // The provider may answer after the controller is gone; the QPointer turns that reply into a
    // no-op.
    QPointer<AgentUsageController> self(this);
    provider_->fetchUsage(interactive, [self, confirmAuthorization](const UsageFetchResult& r) {
        if (self)
            self->handleFetchResult(r, confirmAuthorization);
    });
}

void AgentUsageController::handleFetchResult(const UsageFetchResult& result,
                                             bool confirmAuthorization) {
    switch (result.kind) {
    case UsageFetchResult::Kind::success:
        // Only fetches from the credits flow set the consent flag; a routine success leaves it as
        // it is.
        if (confirmAuthorization)
            setAuthorized(true);
        needsReconnect_ = false;
        usage_ = result.usage;
        // Stored so the next start can restore the ring in the constructor.
        userDefaults_.setValue(kSessionKey, result.usage.sessionUtilization);
        render(result.usage);
        break;
    case UsageFetchResult::Kind::credentialsUnavailable:
        needsReconnect_ = false;
        // No credentials at all: consent is withdrawn and the usage and session share are cleared.
        signOut();
        break;
    case UsageFetchResult::Kind::reauthorizationRequired:
        // accordionVisible() does not look at needsReconnect_, so the accordion is closed here;
        // the usage and texts are kept.
        setExpanded(false);
        needsReconnect_ = true;
        break;
    case UsageFetchResult::Kind::transientFailure:
        // Returns before changed(): the rows keep what they showed.
        return;
    }
    emit changed();
}

void AgentUsageController::render(const AgentUsage& usage) {
    sessionProgress_ = usage.sessionUtilization;
    lines_.session = AgentUsageTexts::sessionLine(usage.sessionUtilization, usage.sessionResetsAt);
    lines_.weekly = AgentUsageTexts::weeklyLine(usage.weeklyUtilization, usage.weeklyResetsAt);
    // Slots past the usage's count are blanked, so a shorter list leaves no text from an earlier
    // fetch; two scoped limits fill slots 0 and 1 and empty slot 2.
    for (size_t i = 0; i < lines_.scoped.size(); ++i)
        lines_.scoped[i] = i < size_t(usage.scopedWeekly.size())
                               ? AgentUsageTexts::scopedLine(usage.scopedWeekly[qsizetype(i)])
                               : QString();
    for (size_t i = 0; i < lines_.modelNames.size(); ++i) {
        const bool shown = i < size_t(usage.models.size());
        const ModelUsage model = shown ? usage.models[qsizetype(i)] : ModelUsage{};
        lines_.modelNames[i] =
            shown ? ClaudeUsageProvider::modelDisplayName(model.model) : QString();
        lines_.modelTokens[i] = shown ? AgentUsageTexts::modelTokens(model) : QString();
    }
}

// Leaves lines_ untouched; only disconnect() puts the session line back to its placeholder.
void AgentUsageController::signOut() {
    setAuthorized(false);
    setExpanded(false);
    usage_.reset();
    userDefaults_.remove(kSessionKey);
    sessionProgress_.reset();
}

void AgentUsageController::credits() {
    // Signed in but needing a reconnect: an interactive fetch at once, with no menu close and no
    // consent prompt.
    if (isAuthorized_ && needsReconnect_) {
        fetch(true, true);
        return;
    }
    // The menu close is requested first; singleShot(0) puts the consent prompt on a later turn of
    // the event loop.
    emit menuCloseRequested();
    // The timer has this as its context, so it does not fire after the controller is destroyed;
    // the accept callback can run much later and needs its own QPointer.
    QTimer::singleShot(0, this, [this] {
        QPointer<AgentUsageController> self(this);
        askConsent_([self] {
            if (self)
                self->fetch(true, true);
        });
    });
}

void AgentUsageController::disconnect() {
    provider_->invalidateCredentials();
    signOut();
    // signOut() keeps lines_, so the session line alone is reset here; expandToggled() lets the
    // owner follow the closed accordion.
    lines_.session = kSessionPlaceholder;
    emit changed();
    emit expandToggled();
}

void AgentUsageController::rowClicked(const QString& agentId) {
    // Only the Claude row toggles, and only when signed in, not waiting on a reconnect, and shown;
    // other clicks are still tracked with just the agent id.
    const bool toggles =
        agentId == kClaudeId && isAuthorized_ && !needsReconnect_ && claudeVisible();
    QMap<QString, QString> props{{QStringLiteral("agent"), agentId}};
    if (toggles) {
        // The expanded prop carries the state after the toggle.
        setExpanded(!isExpanded_);
        props.insert(QStringLiteral("expanded"),
                     isExpanded_ ? QStringLiteral("true") : QStringLiteral("false"));
    }
    track_(QStringLiteral("agent_row_clicked"), props);
    if (toggles)
        emit expandToggled();
}

// Each change is written straight to the user defaults.
void AgentUsageController::setExpanded(bool expanded) {
    isExpanded_ = expanded;
    userDefaults_.setValue(kExpandedKey, expanded);
}

void AgentUsageController::setAuthorized(bool authorized) {
    isAuthorized_ = authorized;
    userDefaults_.setValue(kAuthorizedKey, authorized);
}

} // namespace zorvik
