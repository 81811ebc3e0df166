/*
 * Covers the translate payloads: the request, the token, done and error frames, and the show
 * event. Each passes through acrossTheCodec unchanged. Their fromMap readers are lenient and turn
 * a wrong or unknown field into its default instead of throwing. fromMapWithTextAndDirection is
 * stricter and accepts only a map in which both text and direction are strings.
 */
#include "channel/TranslateDoneFrame.h"
#include "channel/TranslateErrorFrame.h"
#include "channel/TranslateRequest.h"
#include "channel/TranslateShow.h"
#include "channel/TranslateTokenFrame.h"

#include "support/AcrossTheCodec.h"

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::acrossTheCodec;

TEST(TranslatePayloadsTest, ARequestCrossesTheCodecUnchanged) {
    // The directions cover each named value and nullopt, and gen 5'000'000'000 checks that the
    // generation counter travels as a 64-bit integer.
    const TranslateRequest requests[] = {
        {"hello", TranslationDirection::enToEs, TranslateMode::Translate, "", 1},
        {"hola", TranslationDirection::esToEn, TranslateMode::Improve, "formal", 5'000'000'000},
        {"hi", TranslationDirection::autoDetect, TranslateMode::Spelling, "", 0},
        {"x", std::nullopt, TranslateMode::Translate, "", 2},
    };
    for (const TranslateRequest& request : requests) {
        SCOPED_TRACE(request.text.toStdString());
        EXPECT_EQ(TranslateRequest::fromMap(acrossTheCodec(request.toMap())), request);
    }
    // The enums go out as words, "esToEn" and "improve", and gen goes out as qint64.
    EXPECT_EQ(requests[1].toMap(), (QVariantMap{{"text", "hola"},
                                                {"direction", "esToEn"},
                                                {"mode", "improve"},
                                                {"tone", "formal"},
                                                {"gen", qint64(5'000'000'000)}}));
}

TEST(TranslatePayloadsTest, ARequestReadsWrongFieldsAsDefaultsAndTheHostNeedsTextAndDirection) {
    // The defaults are empty text, no direction, Translate mode, an empty tone and gen 0.
    const TranslateRequest defaults{"", std::nullopt, TranslateMode::Translate, "", 0};
    EXPECT_EQ(TranslateRequest::fromMap(QVariant()), defaults);
    // An unknown direction or mode word, a null tone and a fractional gen each read as their
    // default, never as an error.
    EXPECT_EQ(TranslateRequest::fromMap(QVariantMap{{"text", 3},
                                                    {"direction", "sideways"},
                                                    {"mode", "shout"},
                                                    {"tone", QVariant()},
                                                    {"gen", 1.5}}),
              defaults);

    const struct {
        const char* name;
        QVariant arguments;
        bool taken;
    } cases[] = {
        {"both", QVariantMap{{"text", "a"}, {"direction", "auto"}}, true},
        {"an unknown direction is still a String", QVariantMap{{"text", ""}, {"direction", "?"}},
         true},
        {"no direction", QVariantMap{{"text", "a"}}, false},
        {"a number as text", QVariantMap{{"text", 1}, {"direction", "auto"}}, false},
        {"no map", QStringLiteral("a"), false},
    };
    // Only the value types count here: "?" is accepted because it is a string, even though it
    // names no direction.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TranslateRequest::fromMapWithTextAndDirection(c.arguments).has_value(), c.taken);
    }
}

TEST(TranslatePayloadsTest, ReplyFramesCrossTheCodecAndAMissingGenStaysMissing) {
    // gen is optional in all three frames, and nullopt must come back as nullopt, not as 0.
    for (const TranslateTokenFrame& frame :
         {TranslateTokenFrame{"Ho", 4}, TranslateTokenFrame{"la", std::nullopt}}) {
        SCOPED_TRACE(frame.token.toStdString());
        EXPECT_EQ(TranslateTokenFrame::fromMap(acrossTheCodec(frame.toMap())), frame);
    }
    for (const TranslateDoneFrame& frame : {TranslateDoneFrame{9}, TranslateDoneFrame{}})
        EXPECT_EQ(TranslateDoneFrame::fromMap(acrossTheCodec(frame.toMap())), frame);
    for (const TranslateErrorFrame& frame :
         {TranslateErrorFrame{"falló", 3}, TranslateErrorFrame{"x", std::nullopt}})
        EXPECT_EQ(TranslateErrorFrame::fromMap(acrossTheCodec(frame.toMap())), frame);

    // An absent gen is left out of the map rather than sent as null.
    EXPECT_EQ((TranslateTokenFrame{"la", std::nullopt}).toMap(), (QVariantMap{{"token", "la"}}));
    // A string gen is not read as a number, so the frame keeps no gen.
    EXPECT_EQ(TranslateDoneFrame::fromMap(QVariantMap{{"gen", "4"}}), TranslateDoneFrame{});
    // Without a map, the error frame falls back to a fixed user-facing message and no gen.
    const TranslateErrorFrame bare = TranslateErrorFrame::fromMap(QVariant());
    EXPECT_EQ(bare.message, "Translation failed. Try again.");
    EXPECT_EQ(bare.gen, std::nullopt);
}

TEST(TranslatePayloadsTest, AShowCrossesTheCodecAndUnknownWordsReadAsTheDefaults) {
    const TranslateShow shows[] = {
        {"texto", TranslateMode::Spelling, TranslateSource::Editor},
        {"", TranslateMode::Improve, TranslateSource::External},
        {"t", TranslateMode::Translate, TranslateSource::External},
    };
    for (const TranslateShow& show : shows) {
        SCOPED_TRACE(show.text.toStdString());
        EXPECT_EQ(TranslateShow::fromMap(acrossTheCodec(show.toMap())), show);
    }
    // Mode and source go out as lowercase words.
    EXPECT_EQ(shows[0].toMap(),
              (QVariantMap{{"text", "texto"}, {"mode", "spelling"}, {"source", "editor"}}));
    // Word matching is exact: "rewrite" is unknown and "Editor" differs in case, so they read as
    // Translate and External, and the missing text reads as empty.
    EXPECT_EQ(TranslateShow::fromMap(QVariantMap{{"mode", "rewrite"}, {"source", "Editor"}}),
              (TranslateShow{"", TranslateMode::Translate, TranslateSource::External}));
}
