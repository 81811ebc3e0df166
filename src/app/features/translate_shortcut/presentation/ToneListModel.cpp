/*
 * Lists the offered tones with the default improve tone taken out, and marks the row equal to the
 * current tone through SelectedRole. While the current tone matches no row, such as improve
 * itself, no chip is marked. at() is the bounds-checked lookup that turns a clicked row into a
 * tone.
 */
#include "app/features/translate_shortcut/presentation/ToneListModel.h"

namespace zorvik {

ToneListModel::ToneListModel()
    : tones_(ImprovementTone::offered()), current_(ImprovementTone::improve()) {
    // removeAll drops every copy, so improve never shows as a chip.
    tones_.removeAll(ImprovementTone::improve());
}

int ToneListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(tones_.size());
}

QVariant ToneListModel::data(const QModelIndex& index, int role) const {
    const ImprovementTone* tone = at(index.row());
    if (!tone)
        return {};
    switch (role) {
    case LabelRole:
        return tone->label;
    case SelectedRole:
        return *tone == current_;
    default:
        return {};
    }
}

QHash<int, QByteArray> ToneListModel::roleNames() const {
    return {{LabelRole, "label"}, {SelectedRole, "selected"}};
}

const ImprovementTone* ToneListModel::at(int row) const {
    return row >= 0 && row < tones_.size() ? &tones_[row] : nullptr;
}

void ToneListModel::setCurrent(const ImprovementTone& tone) {
    if (tone == current_)
        return;
    current_ = tone;
    // The selection can move between any two rows, so the whole range is refreshed for
    // SelectedRole only. An empty list has no valid index to send.
    if (!tones_.isEmpty())
        emit dataChanged(index(0), index(int(tones_.size()) - 1), {SelectedRole});
}

} // namespace zorvik
