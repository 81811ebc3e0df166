#pragma once

#include "app/features/settings/domain/usecases/GetAgentsVisibility.h"
#include "app/features/settings/domain/usecases/SetAgentVisibility.h"
#include "app/features/settings/presentation/AgentsVisibilityModel.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>

namespace zorvik {

// The drawer's "AI Agents" switches. A change shows at once; the host's answer wins, and a
// refused change is taken back to what the host holds.
class AgentsVisibilityController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::AgentsVisibilityModel* agents READ agentsModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
public:
    // Loads at once.
    AgentsVisibilityController(GetAgentsVisibility getAll, SetAgentVisibility setVisible);

    static AgentsVisibilityController* create(QQmlEngine* qml, QJSEngine*);

    // Fails as the host call failed; the list is then kept.
    QFuture<void> load();
    // Never fails: a refusal puts the agent back.
    QFuture<void> toggle(const QString& id, bool visible);

    // The drawer's entry points; failures are logged.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void change(const QString& id, bool visible) { toggle(id, visible); }

    const QList<AgentVisibility>& agents() const { return agents_.agents(); }
    AgentsVisibilityModel* agentsModel() { return &agents_; }
    bool loading() const { return loading_; }

signals:
    void loadingChanged();

private:
    QFuture<void> followHost(const QString& id);
    void setLoading(bool loading);

    GetAgentsVisibility getAll_;
    SetAgentVisibility setVisible_;
    AgentsVisibilityModel agents_;
    bool loading_ = false;
};

} // namespace zorvik
