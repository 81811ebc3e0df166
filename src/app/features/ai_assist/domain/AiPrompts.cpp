/*
 * Builds the Spanish system texts for the translation, spelling and rewrite services. Translation
 * picks a fixed-direction text from directionalTranslate, or the auto-detecting constant. Spelling
 * always returns one constant. A rewrite joins a language-specific head, the optional tone
 * instruction and a shared tail.
 */
#include "app/features/ai_assist/domain/AiPrompts.h"

namespace zorvik {
namespace {

// Used for autoDetect: it has the model detect the language and translate into the other one, with
// examples against returning the input or a same-language correction.
const QString kAutoTranslate = QStringLiteral(
    "Eres un traductor experto español↔inglés. Detecta el idioma del texto y tradúcelo "
    "al idioma OPUESTO: si está en inglés, al español; si está en español, al inglés. La "
    "traducción SIEMPRE debe estar en el otro idioma; NUNCA devuelvas el texto original "
    "sin traducir. Traduce también los términos técnicos, de programación y anglicismos "
    "—no los dejes en el idioma original (por ejemplo: «system» → «sistema»; «string» → "
    "«cadena»; «file» → «archivo»; «casa» → «house»). Si el texto contiene errores "
    "ortográficos o gramaticales, interpreta su intención y TRADÚCELO igualmente al "
    "idioma opuesto; NUNCA respondas con una corrección en el mismo idioma. Ejemplos: "
    "«nesesito tu alluda» → «I need your help»."
    " Responde únicamente con el texto traducido, sin explicaciones, sin comillas ni notas.");

// The correction stays in the text's own language, and a correct text comes back unchanged.
const QString kSpelling = QStringLiteral(
    "Eres un corrector ortográfico y gramatical experto, bilingüe español↔inglés. "
    "Detecta automáticamente el idioma del texto y corrige sus errores de ortografía, "
    "gramática, acentuación y puntuación EN EL MISMO IDIOMA en el que está escrito — "
    "NUNCA traduzcas el texto a otro idioma; la corrección SIEMPRE está en el mismo "
    "idioma del texto original. No alteres el estilo, el tono ni el vocabulario del "
    "autor: corrige solo lo que esté mal. Si el texto ya es correcto, devuélvelo tal "
    "cual, sin cambios. Responde únicamente con el texto corregido, sin explicaciones, "
    "sin comillas ni notas.");

// Head for a rewrite whose language is neither "es" nor "en", so the model detects the language
// itself.
const QString kImproveUnknownLanguage = QStringLiteral(
    "Eres un editor de textos experto bilingüe español↔inglés. Detecta automáticamente "
    "el idioma del texto y REESCRÍBELO mejorándolo (claridad, fluidez, concisión, "
    "gramática) EN EL MISMO IDIOMA en el que está escrito — NUNCA traduzcas ni cambies "
    "de idioma; la reescritura SIEMPRE está en el mismo idioma del texto original. "
    "Ejemplo: «nesesito la aprovacion de ustedes» → «Necesito la aprobación de ustedes.» "
    "— el español se mejora EN ESPAÑOL, nunca en inglés.");

// Appended last to every rewrite prompt, after the tone, so the rule that the tone never changes
// the output language follows the tone instruction.
const QString kImproveTail =
    QStringLiteral(" La instrucción de tono NUNCA cambia el idioma de la salida."
                   " Conserva el significado y la intención del autor. Responde únicamente con "
                   "el texto reescrito, sin explicaciones, sin comillas ni notas.");

// direction is a Spanish phrase inserted mid-sentence, for example "del inglés al español", giving
// "traducir el texto del inglés al español de forma natural".
QString directionalTranslate(const QString& direction) {
    return QStringLiteral("Eres un traductor experto. Tu única tarea es traducir el texto ") +
           direction +
           QStringLiteral(" de forma natural y precisa. Si el texto contiene errores ortográficos "
                          "o gramaticales, interpreta su intención y tradúcelo igualmente; nunca "
                          "respondas con una corrección en el idioma original.") +
           QStringLiteral(
               " Responde únicamente con el texto traducido, sin explicaciones ni comentarios.");
}

// lower is the language name as it reads inside a sentence, and upper is its capitalised form for
// emphasis. Each is used twice, so both must name the same language.
QString improveKnownLanguage(const QString& lower, const QString& upper) {
    return QStringLiteral("Eres un editor de textos experto en ") + lower +
           QStringLiteral(". El texto está escrito en ") + upper +
           QStringLiteral(
               ". REESCRÍBELO mejorándolo (claridad, fluidez, concisión, gramática) EN ") +
           upper + QStringLiteral(" — la reescritura debe estar en ") + lower +
           QStringLiteral("; NUNCA lo traduzcas ni cambies de idioma.");
}

} // namespace

QString AiPrompts::translatePrompt(TranslationDirection direction) {
    switch (direction) {
    case TranslationDirection::enToEs:
        return directionalTranslate(QStringLiteral("del inglés al español"));
    case TranslationDirection::esToEn:
        return directionalTranslate(QStringLiteral("del español al inglés"));
    // autoDetect falls through to the shared return below, which also covers any value not listed
    // in the switch.
    case TranslationDirection::autoDetect:
        break;
    }
    return kAutoTranslate;
}

QString AiPrompts::spellingPrompt() {
    return kSpelling;
}

QString AiPrompts::improveWithTonePrompt(const QString& language, const QString& toneInstruction) {
    const QString trimmed = toneInstruction.trimmed();
    // A whitespace-only instruction adds nothing. Otherwise one space separates it from the head,
    // so "  Más directo " becomes " Más directo".
    const QString tone = trimmed.isEmpty() ? QString() : QStringLiteral(" ") + trimmed;
    QString head;
    // The match is exact: "ES" or "es-MX" gets the detecting head.
    if (language == QStringLiteral("es"))
        head = improveKnownLanguage(QStringLiteral("español"), QStringLiteral("ESPAÑOL"));
    else if (language == QStringLiteral("en"))
        head = improveKnownLanguage(QStringLiteral("inglés"), QStringLiteral("INGLÉS"));
    else
        head = kImproveUnknownLanguage;
    // The head ends with a period, and both the tone and the tail start with a space, so the parts
    // read as consecutive sentences.
    return head + tone + kImproveTail;
}

} // namespace zorvik
