#pragma once

#include <QList>
#include <QString>

namespace zorvik {

// A rewrite tone: the chip's label and the Spanish instruction added to the rewrite prompt.
struct ImprovementTone {
    QString label;
    QString instruction;

    bool operator==(const ImprovementTone&) const = default;

    static ImprovementTone custom(const QString& instruction);
    // "Improve": no instruction, and no chip of its own.
    static ImprovementTone improve();
    // The tones the panel offers, in order, the default first.
    static QList<ImprovementTone> offered();
};

} // namespace zorvik
