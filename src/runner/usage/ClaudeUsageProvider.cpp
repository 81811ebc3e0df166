#include "runner/usage/ClaudeUsageProvider.h"

#include "ground/logging/LogCategories.h"
#include "platform/SecretStore.h"
#include "platform/linux/OutsideFile.h"
#include "runner/usage/InternetDateTime.h"
#include "runner/usage/LocalModelBreakdown.h"
#include "runner/usage/NetworkUsageTransport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#ifndef ZORVIK_CLAUDE_USAGE_HOST
#error "ZORVIK_CLAUDE_USAGE_HOST names the host of the usage service"
#endif

namespace zorvik {
namespace {

constexpr qint64 kMaxCredentialsBytes = 1 << 20;
constexpr qsizetype kMaxTokenBytes = 16 * 1024;

// A token goes into a request header: only visible ASCII, so that nothing read from a file can
// add a header or end the request.
bool isUsableToken(const QByteArray& token) {
    return !token.isEmpty() && token.size() <= kMaxTokenBytes &&
           std::all_of(token.cbegin(), token.cend(), [](char c) { return c > ' ' && c < 127; });
}

double fraction(double percent) {
    return std::clamp(percent / 100.0, 0.0, 1.0);
}

std::optional<QDateTime> dateMember(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? InternetDateTime::parse(value.toString()) : std::nullopt;
}

std::optional<ScopedWeeklyLimit> scopedLimit(const QJsonObject& item) {
    const QJsonValue percent = item.value("percent");
    const QJsonValue name =
        item.value("scope").toObject().value("model").toObject().value("display_name");
    if (item.value("kind") != QJsonValue("weekly_scoped") || !percent.isDouble() ||
        !item.value("scope").isObject() ||
        !item.value("scope").toObject().value("model").isObject() || !name.isString())
        return std::nullopt;
    return ScopedWeeklyLimit{name.toString(), fraction(percent.toDouble()),
                             dateMember(item, "resets_at")};
}

QList<ScopedWeeklyLimit> scopedLimits(const QJsonValue& limits) {
    if (!limits.isArray())
        return {};
    const QJsonArray items = limits.toArray();
    // A list holding anything but objects is not a list of limits at all.
    if (!std::all_of(items.begin(), items.end(), [](const QJsonValue& v) { return v.isObject(); }))
        return {};
    QList<ScopedWeeklyLimit> out;
    for (const QJsonValue& item : items)
        if (std::optional<ScopedWeeklyLimit> limit = scopedLimit(item.toObject()))
            out.append(*limit);
    return out;
}

// An optional sign followed by decimal digits only.
bool isDecimalInteger(const QString& text) {
    const qsizetype start = text.startsWith('+') || text.startsWith('-') ? 1 : 0;
    return text.size() > start && std::all_of(text.cbegin() + start, text.cend(),
                                              [](QChar c) { return c >= '0' && c <= '9'; });
}

QString upperFirst(const QString& text) {
    const qsizetype length = text.front().isHighSurrogate() && text.size() > 1 ? 2 : 1;
    return text.left(length).toUpper() + text.mid(length);
}

} // namespace

ClaudeUsageProvider::ClaudeUsageProvider(Environment environment, QObject* parent)
    : QObject(parent), environment_(std::move(environment)) {
    Q_ASSERT(environment_.secrets);
    if (environment_.home.isEmpty())
        environment_.home = QDir::homePath();
    if (environment_.usageUrl.isEmpty())
        environment_.usageUrl = defaultUsageUrl();
    transport_ = environment_.makeTransport ? environment_.makeTransport()
                                            : std::make_unique<NetworkUsageTransport>();
}

ClaudeUsageProvider::~ClaudeUsageProvider() {
    // A fetch nobody will receive is dropped; the transport's network objects belong to the
    // worker's thread.
    worker_.stop([this] { transport_.reset(); });
}

QString ClaudeUsageProvider::providerID() const {
    return QString::fromLatin1(kProviderId);
}

QString ClaudeUsageProvider::displayName() const {
    return QStringLiteral("Claude Code");
}

QUrl ClaudeUsageProvider::defaultUsageUrl() {
    static const QUrl url(QStringLiteral("https://" ZORVIK_CLAUDE_USAGE_HOST "/api/oauth/usage"));
    return url;
}

void ClaudeUsageProvider::fetchUsage(bool interactive, Completion completion) {
    const Fetch fetch{interactive, generation_.load(), std::move(completion)};
    worker_.post([this, fetch] { startFetch(fetch); });
}

void ClaudeUsageProvider::invalidateCredentials() {
    // At once, so that any answer still on its way is dropped, even one already posted back.
    ++generation_;
    worker_.post([this] {
        cachedToken_.reset();
        deleteOwnToken();
    });
}

void ClaudeUsageProvider::startFetch(const Fetch& fetch) {
    if (isStale(fetch))
        return;
    std::optional<QByteArray> token = cachedToken_;
    if (!token)
        token = readOwnToken();
    if (!token) {
        if (!fetch.interactive) {
            post(fetch, UsageFetchResult::of(UsageFetchResult::Kind::reauthorizationRequired));
            return;
        }
        token = readClaudeCodeToken();
        if (!token) {
            post(fetch, UsageFetchResult::of(UsageFetchResult::Kind::credentialsUnavailable));
            return;
        }
        storeOwnToken(*token);
    }
    cachedToken_ = token;
    performUsageRequest(*token, fetch, false);
}

QNetworkRequest ClaudeUsageProvider::usageRequest(const QUrl& url, const QByteArray& token,
                                                  int timeoutMs) {
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", "Bearer " + token);
    request.setRawHeader("anthropic-beta", "oauth-2025-04-20");
    request.setRawHeader("Content-Type", "application/json");
    request.setTransferTimeout(timeoutMs);
    // The token must not follow a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);
    return request;
}

void ClaudeUsageProvider::performUsageRequest(const QByteArray& token, const Fetch& fetch,
                                              bool retriedAfter401) {
    const QUrl& url = environment_.usageUrl;
    if (url.scheme() != QLatin1String("https")) {
        qCWarning(lcAgentUsage).noquote()
            << "[AgentUsage] la dirección de uso no es HTTPS; no se envía";
        post(fetch, UsageFetchResult::of(UsageFetchResult::Kind::transientFailure));
        return;
    }
    transport_->get(usageRequest(url, token, environment_.timeoutMs),
                    [this, token, fetch, retriedAfter401](const UsageTransport::Response& r) {
                        onResponse(token, fetch, retriedAfter401, r.status.value_or(0), r.body);
                    });
}

void ClaudeUsageProvider::onResponse(const QByteArray& token, const Fetch& fetch,
                                     bool retriedAfter401, int status,
                                     const std::optional<QByteArray>& body) {
    if (isStale(fetch))
        return;
    if (status == 401) {
        onUnauthorized(token, fetch, retriedAfter401);
        return;
    }
    if (body) {
        if (const std::optional<ParsedUtilization> parsed = parseUsageResponse(*body)) {
            onSuccess(*parsed, fetch);
            return;
        }
    }
    post(fetch, UsageFetchResult::of(UsageFetchResult::Kind::transientFailure));
}

void ClaudeUsageProvider::onUnauthorized(const QByteArray& token, const Fetch& fetch,
                                         bool retriedAfter401) {
    // Only the token that was refused is dropped: a parallel fetch may have stored a fresh one.
    if (cachedToken_ == token)
        cachedToken_.reset();
    if (readOwnToken() == token)
        deleteOwnToken();
    if (fetch.interactive && !retriedAfter401) {
        if (const std::optional<QByteArray> fresh = readClaudeCodeToken()) {
            storeOwnToken(*fresh);
            cachedToken_ = fresh;
            performUsageRequest(*fresh, fetch, true);
            return;
        }
    }
    post(fetch,
         UsageFetchResult::of(fetch.interactive ? UsageFetchResult::Kind::credentialsUnavailable
                                                : UsageFetchResult::Kind::reauthorizationRequired));
}

void ClaudeUsageProvider::onSuccess(const ParsedUtilization& parsed, const Fetch& fetch) {
    const QDateTime windowEnd = parsed.sessionResetsAt.value_or(environment_.clock->utcNow());
    const QDateTime since = windowEnd.addSecs(-kSessionWindowSecs);
    AgentUsage usage{parsed.sessionUtilization, parsed.sessionResetsAt, parsed.weeklyUtilization,
                     parsed.weeklyResetsAt,     parsed.scopedWeekly,    {}};
    usage.models = LocalModelBreakdown::localModelBreakdown(
        environment_.home + QStringLiteral("/.claude/projects"), since);
    post(fetch, UsageFetchResult::success(std::move(usage)));
}

void ClaudeUsageProvider::post(const Fetch& fetch, const UsageFetchResult& result) {
    worker_.deliver([this, fetch, result] {
        if (!isStale(fetch))
            fetch.completion(result);
    });
}

bool ClaudeUsageProvider::isStale(const Fetch& fetch) const {
    return fetch.generation != generation_.load();
}

std::optional<ClaudeUsageProvider::ParsedUtilization>
ClaudeUsageProvider::parseUsageResponse(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const QJsonObject fiveHour = root.value("five_hour").toObject();
    const QJsonValue sessionPercent = fiveHour.value("utilization");
    if (!root.value("five_hour").isObject() || !sessionPercent.isDouble())
        return std::nullopt;

    ParsedUtilization parsed;
    parsed.sessionUtilization = fraction(sessionPercent.toDouble());
    parsed.sessionResetsAt = dateMember(fiveHour, "resets_at");
    if (root.value("seven_day").isObject()) {
        const QJsonObject sevenDay = root.value("seven_day").toObject();
        const QJsonValue weeklyPercent = sevenDay.value("utilization");
        if (weeklyPercent.isDouble())
            parsed.weeklyUtilization = fraction(weeklyPercent.toDouble());
        parsed.weeklyResetsAt = dateMember(sevenDay, "resets_at");
    }
    parsed.scopedWeekly = scopedLimits(root.value("limits"));
    return parsed;
}

QString ClaudeUsageProvider::modelDisplayName(const QString& model) {
    const QString prefix = QStringLiteral("claude-");
    if (!model.startsWith(prefix))
        return model;
    QStringList pieces = model.mid(prefix.size()).split('-', Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && pieces.last().size() == 8 && isDecimalInteger(pieces.last()))
        pieces.removeLast(); // a date stamp
    if (pieces.isEmpty())
        return model;
    const QString name = upperFirst(pieces.takeFirst());
    return pieces.isEmpty() ? name : name + ' ' + pieces.join('.');
}

std::optional<QByteArray> ClaudeUsageProvider::readOwnToken() const {
    const std::optional<QByteArray> token =
        environment_.secrets->read(QString::fromLatin1(kOwnTokenService));
    return token && isUsableToken(*token) ? token : std::nullopt;
}

void ClaudeUsageProvider::storeOwnToken(const QByteArray& token) const {
    deleteOwnToken();
    environment_.secrets->write(QString::fromLatin1(kOwnTokenService),
                                QStringLiteral("Zorvik: Claude Code usage token"), token);
}

void ClaudeUsageProvider::deleteOwnToken() const {
    environment_.secrets->remove(QString::fromLatin1(kOwnTokenService));
}

std::optional<QByteArray> ClaudeUsageProvider::readClaudeCodeToken() const {
    // A FIFO in its place would hold the worker, and quitting with it.
    QByteArray login;
    if (OutsideFile::readAll(environment_.home + QStringLiteral("/.claude/.credentials.json"),
                             kMaxCredentialsBytes, login) != OutsideFile::Status::ok)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(login);
    const QJsonValue token =
        document.object().value("claudeAiOauth").toObject().value("accessToken");
    if (!document.isObject() || !document.object().value("claudeAiOauth").isObject() ||
        !token.isString())
        return std::nullopt;
    const QByteArray bytes = token.toString().toUtf8();
    return isUsableToken(bytes) ? std::optional(bytes) : std::nullopt;
}

} // namespace zorvik
