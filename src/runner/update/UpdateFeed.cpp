#include "runner/update/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>

namespace zorvik {
namespace {

bool isVersion(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\d{1,6}(\.\d{1,6}){0,3}$)"));
    return pattern.match(text).hasMatch();
}

} // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray& json) {
    if (json.size() > kMaxSize)
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QString version = object.value(QStringLiteral("version")).toString();
    if (!isVersion(version))
        return std::nullopt;
    return UpdateFeed{version, object.value(QStringLiteral("notes")).toString()};
}

bool UpdateFeed::isNewer(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::max(left.size(), right.size()); ++i) {
        const int l = left.value(i).toInt();
        const int r = right.value(i).toInt();
        if (l != r)
            return l > r;
    }
    return false;
}

} // namespace zorvik
