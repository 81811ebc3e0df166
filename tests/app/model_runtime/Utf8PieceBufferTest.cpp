/*
 * Checks that Utf8PieceBuffer::take, fed the bytes of successive tokens, hands out only complete
 * UTF-8 sequences and keeps an unfinished trailing sequence until the next call. Each case runs in
 * a fresh buffer and compares the output after every chunk.
 */
#include "app/core/model_runtime/Utf8PieceBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zorvik::Utf8PieceBuffer;

namespace {

// pieces[i] is the expected return of take for chunks[i], so both lists have the same length.
struct Case {
    const char* name;
    std::vector<std::string> chunks; // the bytes of successive tokens
    std::vector<QString> pieces;     // what comes out after each
};

TEST(Utf8PieceBufferTest, HandsOutOnlyWholeSequences) {
    // A lead byte at a chunk's end is held back, with an empty piece meanwhile, until its
    // continuation bytes arrive; a continuation byte with no lead is not held but passed on.
    const Case cases[] = {
        {"ascii", {"ab", "c"}, {"ab", "c"}},
        {"two-byte split", {"a\xC3", "\xA9z"}, {"a", QString::fromUtf8("\xC3\xA9z")}},
        {"three-byte over three tokens",
         {"\xE2", "\x82", "\xAC"},
         {"", "", QString::fromUtf8("\xE2\x82\xAC")}},
        {"four-byte split after three",
         {"x\xF0\x9F\x98", "\x80"},
         {"x", QString::fromUtf8("\xF0\x9F\x98\x80")}},
        {"whole sequence at the end", {"\xC3\xB1"}, {QString::fromUtf8("\xC3\xB1")}},
        {"stray continuation byte passes on",
         {"\x80"
          "a"},
         {QString::fromUtf8("\x80"
                            "a")}},
    };
    for (const Case& c : cases) {
        Utf8PieceBuffer buffer;
        for (size_t i = 0; i < c.chunks.size(); ++i)
            EXPECT_EQ(buffer.take(c.chunks[i].data(), qsizetype(c.chunks[i].size())), c.pieces[i])
                << c.name << " chunk " << i;
    }
}

} // namespace
