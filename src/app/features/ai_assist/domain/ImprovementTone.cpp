/*
 * Builds the rewrite tones, each an English label paired with a Spanish instruction. custom keeps
 * the caller's instruction under the label Custom. improve has an empty instruction, which
 * improveWithTonePrompt turns into no tone text at all.
 */
#include "app/features/ai_assist/domain/ImprovementTone.h"

namespace zorvik {

ImprovementTone ImprovementTone::custom(const QString& instruction) {
    return {QStringLiteral("Custom"), instruction};
}

ImprovementTone ImprovementTone::improve() {
    return {QStringLiteral("Improve"), QString()};
}

// Equality compares both fields, so a custom tone whose text matches a fixed tone still differs
// from it by label.
QList<ImprovementTone> ImprovementTone::offered() {
    return {
        improve(),
        {QStringLiteral("More professional"),
         QStringLiteral("Reescríbelo con un registro más profesional y pulido.")},
        {QStringLiteral("More friendly"),
         QStringLiteral("Reescríbelo con un tono más cálido, cercano y amigable.")},
        {QStringLiteral("More technical"),
         QStringLiteral("Reescríbelo con terminología precisa de ingeniería de software.")},
        {QStringLiteral("More human"),
         QStringLiteral("Reescríbelo para que suene más humano, natural y expresivo, sin frases "
                        "robóticas.")},
        {QStringLiteral("More direct"),
         QStringLiteral("Reescríbelo de forma más directa y concisa, al grano.")},
    };
}

} // namespace zorvik
