#pragma once

#include "app/features/settings/domain/AgentVisibility.h"

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>

namespace zorvik {

// The agents of the drawer's "AI Agents" section.
class AgentsVisibilityModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the agents visibility controller")
public:
    enum Role { AgentIdRole = Qt::UserRole + 1, NameRole, VisibleRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<AgentVisibility>& agents() const { return agents_; }
    void setAgents(QList<AgentVisibility> agents);
    // The first agent with the id gets the value; false when there is none.
    bool setVisible(const QString& id, bool visible);

private:
    QList<AgentVisibility> agents_;
};

} // namespace zorvik
