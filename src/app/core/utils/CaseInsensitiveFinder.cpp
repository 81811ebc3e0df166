#include "app/core/utils/CaseInsensitiveFinder.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace zorvik {

namespace {

char32_t lowerKeepingLength(char32_t codePoint) {
    // Qt leaves "İ" as it is because its full lower case is two code points; its simple lower
    // case is "i".
    if (codePoint == U'\u0130')
        return U'i';
    const char32_t lower = QChar::toLower(codePoint);
    return QChar::requiresSurrogates(lower) == QChar::requiresSurrogates(codePoint) ? lower
                                                                                    : codePoint;
}

char16_t loweredNonAscii(QStringView text, qsizetype i, char16_t unit) {
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
        return QChar::highSurrogate(
            lowerKeepingLength(QChar::surrogateToUcs4(unit, text[i + 1].unicode())));
    if (QChar::isLowSurrogate(unit) && i > 0 && text[i - 1].isHighSurrogate())
        return QChar::lowSurrogate(
            lowerKeepingLength(QChar::surrogateToUcs4(text[i - 1].unicode(), unit)));
    return static_cast<char16_t>(lowerKeepingLength(unit));
}

// The lower case of the code unit at i; a surrogate pair is lowered as one code point.
inline char16_t loweredAt(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    if (unit < 0x80)
        return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 0x20) : unit;
    return loweredNonAscii(text, i, unit);
}

// Positions screened at once.
constexpr qsizetype kBlock = 16;

#if defined(__x86_64__)
// Skips whole blocks of positions where no occurrence can start and returns the start of the
// first block that may hold one, or the first position whose block would reach past end. A
// position may start one when its unit ORed with the case bit (which maps an ASCII capital to its
// small letter) is the term's first unit and the unit lastOffset further is the term's last, or
// when either unit is not ASCII: a saturated add of 0x7F80 sets the top bit of exactly those.
__attribute__((target("avx2"))) qsizetype screenAvx2(const char16_t* units, qsizetype from,
                                                     qsizetype end, qsizetype lastOffset,
                                                     char16_t first, char16_t firstCase,
                                                     char16_t last, char16_t lastCase) {
    const __m256i firstLower = _mm256_set1_epi16(static_cast<short>(first));
    const __m256i firstBit = _mm256_set1_epi16(static_cast<short>(firstCase));
    const __m256i lastLower = _mm256_set1_epi16(static_cast<short>(last));
    const __m256i lastBit = _mm256_set1_epi16(static_cast<short>(lastCase));
    const __m256i nonAsciiToTopBit = _mm256_set1_epi16(0x7F80);
    for (; from + kBlock <= end; from += kBlock) {
        const __m256i head = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + from));
        const __m256i tail =
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + from + lastOffset));
        const __m256i both =
            _mm256_and_si256(_mm256_cmpeq_epi16(_mm256_or_si256(head, firstBit), firstLower),
                             _mm256_cmpeq_epi16(_mm256_or_si256(tail, lastBit), lastLower));
        const __m256i nonAscii = _mm256_adds_epu16(_mm256_or_si256(head, tail), nonAsciiToTopBit);
        if ((static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(both, nonAscii))) &
             0xAAAAAAAAu) != 0)
            return from;
    }
    return from;
}
#endif

} // namespace

CaseInsensitiveFinder::CaseInsensitiveFinder(QStringView term) : term_(lowered(term)) {
    if (term_.isEmpty())
        return;
    first_ = Unit(term_.front().unicode());
    last_ = Unit(term_.back().unicode());
}

qsizetype CaseInsensitiveFinder::indexIn(QStringView text, qsizetype from) const {
    const qsizetype last = text.size() - term_.size();
    if (term_.isEmpty() || from < 0)
        return -1;
    for (qsizetype at = from; (at = nextCandidate(text, at, last)) <= last; ++at) {
        if (matchesAt(text, at))
            return at;
    }
    return -1;
}

bool CaseInsensitiveFinder::equals(QStringView text) const {
    return text.size() == term_.size() && matchesAt(text, 0);
}

QString CaseInsensitiveFinder::lowered(QStringView text) {
    QString result(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        result[i] = QChar(loweredAt(text, i));
    return result;
}

// The first position from on where an occurrence may start (see screenAvx2), or last + 1.
qsizetype CaseInsensitiveFinder::nextCandidate(QStringView text, qsizetype from,
                                               qsizetype last) const {
    const char16_t* units = text.utf16();
    const qsizetype lastOffset = term_.size() - 1;
    while (from <= last) {
#if defined(__x86_64__)
        static const bool avx2 = __builtin_cpu_supports("avx2");
        if (avx2)
            from = screenAvx2(units, from, last + 1, lastOffset, first_.lower, first_.caseBit,
                              last_.lower, last_.caseBit);
#endif
        for (const qsizetype blockEnd = std::min(from + kBlock, last + 1); from < blockEnd;
             ++from) {
            if (first_.possible(units[from]) && last_.possible(units[from + lastOffset]))
                return from;
        }
    }
    return from;
}

bool CaseInsensitiveFinder::matchesAt(QStringView text, qsizetype at) const {
    for (qsizetype j = 0; j < term_.size(); ++j) {
        if (loweredAt(text, at + j) != term_[j].unicode())
            return false;
    }
    return true;
}

} // namespace zorvik
