#pragma once

#include "app/features/ai_assist/domain/ImprovementTone.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zorvik {

// The tone chips: every offered tone but the default, in order, the current one marked.
class ToneListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { LabelRole = Qt::UserRole + 1, SelectedRole };

    ToneListModel();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const ImprovementTone* at(int row) const;
    void setCurrent(const ImprovementTone& tone);

private:
    QList<ImprovementTone> tones_;
    ImprovementTone current_;
};

} // namespace zorvik
