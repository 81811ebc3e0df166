#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// The update the host has found, or none: "updateAvailable" to every engine.
struct UpdateState {
    static constexpr const char* kVersionKey = "version";

    std::optional<QString> version;

    // None is sent as null under kVersionKey.
    QVariantMap toMap() const;
    // A map, whose version counts as none when it is no String, or null, which clears the
    // version; none for any other argument, which changes nothing.
    static std::optional<UpdateState> fromMap(const QVariant& arguments);

    bool operator==(const UpdateState&) const = default;
};

} // namespace zorvik
