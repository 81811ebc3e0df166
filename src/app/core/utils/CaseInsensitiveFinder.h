#pragma once

#include <QString>
#include <QStringView>

namespace zorvik {

// Finds a term in texts regardless of case. Each code point is compared by its simple lower
// case, which never changes the number of UTF-16 code units, so the offsets found are offsets
// into the original text (a whole-string toLower turns "İ" into two units and would shift them).
class CaseInsensitiveFinder {
public:
    explicit CaseInsensitiveFinder(QStringView term);

    bool isEmpty() const { return term_.isEmpty(); }
    // Length of the term in code units, which is also the length of every occurrence.
    qsizetype length() const { return term_.size(); }

    // Index of the first occurrence at or after from, or -1. An empty term is never found.
    qsizetype indexIn(QStringView text, qsizetype from = 0) const;
    bool isIn(QStringView text) const { return indexIn(text) >= 0; }
    // Whether the whole text equals the term.
    bool equals(QStringView text) const;

    // The text with every code point lower-cased, keeping its length.
    static QString lowered(QStringView text);

private:
    // A unit of the term; caseBit is 0x20 when it is an ASCII small letter, whose capital
    // differs from it only in that bit.
    struct Unit {
        Unit() = default;
        explicit Unit(char16_t unit)
            : lower(unit), caseBit(unit >= u'a' && unit <= u'z' ? char16_t(0x20) : char16_t(0)) {}
        // Whether a text unit may lower to this one.
        bool possible(char16_t unit) const { return (unit | caseBit) == lower || unit >= 0x80; }

        char16_t lower = 0;
        char16_t caseBit = 0;
    };

    qsizetype nextCandidate(QStringView text, qsizetype from, qsizetype last) const;
    bool matchesAt(QStringView text, qsizetype at) const;

    QString term_; // lower-cased
    Unit first_;
    Unit last_;
};

} // namespace zorvik
