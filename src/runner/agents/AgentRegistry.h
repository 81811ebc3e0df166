#pragma once

#include <QList>
#include <QString>

namespace zorvik {

class KeyValueStore;

// The coding agents whose usage the status menu can show, in the one order every list of them
// keeps (the channel answer, the menu rows, the settings screen).
namespace AgentRegistry {

struct Agent {
    QString id; // the stable key in the user defaults and on the channel
    QString name;
};

const QList<Agent>& all();

bool contains(const QString& id);

// The user-defaults key of an agent's visibility flag.
QString visibilityKey(const QString& id);

// Visible unless the flag holds the boolean false: a missing flag, or one of another type (edited
// by hand), leaves the agent shown.
bool isVisible(const KeyValueStore& userDefaults, const QString& id);

} // namespace AgentRegistry
} // namespace zorvik
