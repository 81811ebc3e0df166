#include "app/features/settings/presentation/AgentsVisibilityModel.h"

namespace zorvik {

int AgentsVisibilityModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(agents_.size());
}

QVariant AgentsVisibilityModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= agents_.size())
        return {};
    const AgentVisibility& agent = agents_[index.row()];
    switch (role) {
    case AgentIdRole:
        return agent.id;
    case NameRole:
        return agent.name;
    case VisibleRole:
        return agent.visible;
    default:
        return {};
    }
}

QHash<int, QByteArray> AgentsVisibilityModel::roleNames() const {
    return {{AgentIdRole, "agentId"}, {NameRole, "name"}, {VisibleRole, "agentVisible"}};
}

void AgentsVisibilityModel::setAgents(QList<AgentVisibility> agents) {
    beginResetModel();
    agents_ = std::move(agents);
    endResetModel();
}

bool AgentsVisibilityModel::setVisible(const QString& id, bool visible) {
    for (qsizetype i = 0; i < agents_.size(); ++i) {
        if (agents_[i].id != id)
            continue;
        if (agents_[i].visible != visible) {
            agents_[i] = agents_[i].copyWith(visible);
            const QModelIndex changed = index(int(i));
            emit dataChanged(changed, changed, {VisibleRole});
        }
        return true;
    }
    return false;
}

} // namespace zorvik
