/*
 * Decides, without the model, whether a text is clearly Spanish or clearly English. Any
 * Spanish-only letter or inverted mark decides at once. Otherwise the lowercased text is split
 * into words, and each word is counted against small Spanish and English word lists. Only a clear
 * lead yields a direction.
 */
#include "app/features/ai_assist/domain/LanguageDetector.h"

#include <QRegularExpression>
#include <QSet>

namespace zorvik {
namespace {

const QRegularExpression& spanishCharacters() {
    static const QRegularExpression pattern(QStringLiteral("[ñáéíóúü¿¡]"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& wordSeparators() {
    // Any character other than a lowercase ASCII letter or a Spanish accented letter splits words,
    // so digits and apostrophes cut them: "don't" gives "don" and "t", neither of which is listed.
    static const QRegularExpression pattern(QStringLiteral("[^a-záéíóúüñ]+"));
    return pattern;
}

const QSet<QString>& spanishWords() {
    static const QSet<QString> words{
        "el",      "la",    "los",   "las",    "un",       "una",   "unos",   "unas",    "de",
        "del",     "que",   "y",     "o",      "en",       "es",    "son",    "por",     "con",
        "para",    "no",    "se",    "su",     "sus",      "lo",    "como",   "pero",    "este",
        "esta",    "esto",  "estos", "estas",  "necesito", "ayuda", "ayudes", "ayudar",  "hola",
        "gracias", "yo",    "tu",    "ella",   "nosotros", "mi",    "muy",    "tambien", "porque",
        "hacer",   "tengo", "tiene", "quiero", "puedo",    "soy",   "eres",   "bien",    "al",
        "le",      "me",    "te"};
    return words;
}

const QSet<QString>& englishWords() {
    static const QSet<QString> words{
        "the",  "a",     "an",   "of",   "to",    "and",      "or",   "in",    "is",
        "are",  "for",   "with", "no",   "not",   "this",     "that", "these", "those",
        "it",   "on",    "as",   "be",   "at",    "have",     "has",  "i",     "you",
        "he",   "she",   "we",   "they", "my",    "your",     "very", "also",  "because",
        "when", "where", "what", "who",  "how",   "need",     "help", "hello", "thanks",
        "want", "can",   "do",   "make", "today", "tomorrow", "day",  "good",  "please",
        "more", "but",   "so",   "from", "me",    "will",     "would"};
    return words;
}

} // namespace

std::optional<TranslationDirection> LanguageDetector::strongDirectionFor(const QString& text) {
    // Composed form first, so a decomposed accent counts as the accented letter.
    const QString lower = text.normalized(QString::NormalizationForm_C).toLower();
    // One accented letter is enough, even inside an English sentence: "the café" gives esToEn.
    if (lower.contains(spanishCharacters()))
        return TranslationDirection::esToEn;

    int words = 0;
    int english = 0;
    int spanish = 0;
    for (const QString& piece : lower.split(wordSeparators(), Qt::SkipEmptyParts)) {
        ++words;
        // A word in both lists, such as "no" or "me", counts for both sides and so never breaks a
        // tie.
        english += englishWords().contains(piece) ? 1 : 0;
        spanish += spanishWords().contains(piece) ? 1 : 0;
    }
    // A tie returns nothing, including a text with no listed word at all.
    if (english == spanish)
        return std::nullopt;
    const bool spanishWins = spanish > english;
    const int winner = spanishWins ? spanish : english;
    const int loser = spanishWins ? english : spanish;
    // Examples: "the cat" has english 1 and words 2, so nothing. "the big cat" has english 1,
    // spanish 0 and words 3, so enToEs. "the dog and la" has english 2 and spanish 1, so enToEs,
    // because two matches win despite the opposing one.
    if (winner >= 2 || (winner == 1 && loser == 0 && words >= 3))
        return spanishWins ? TranslationDirection::esToEn : TranslationDirection::enToEs;
    return std::nullopt;
}

} // namespace zorvik
