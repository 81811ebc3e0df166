#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace zorvik {

// The database cannot be used: "databaseUnavailable", from the engine that found it to the
// host, and from the host to the other engines.
struct DatabaseProblem {
    static constexpr const char* kMessageKey = "message";

    QString message; // shown as it is; empty means nothing to show

    QVariantMap toMap() const;
    // Lenient: a missing or mistyped message is empty.
    static DatabaseProblem fromMap(const QVariant& arguments);

    bool operator==(const DatabaseProblem&) const = default;
};

} // namespace zorvik
