#include "channel/ChannelErrorCode.h"
#include "channel/ClipboardEntryKind.h"
#include "channel/TranslateMode.h"
#include "channel/TranslateSource.h"
#include "channel/TranslationDirection.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(WireWordsTest, EveryValueHasItsWordAndUnknownWordsReadAsTheDefaultOrNone) {
    const std::pair<TranslateMode, const char*> modes[] = {
        {TranslateMode::Translate, "translate"},
        {TranslateMode::Spelling, "spelling"},
        {TranslateMode::Improve, "improve"},
    };
    for (const auto& [mode, word] : modes) {
        EXPECT_EQ(translateModeWord(mode), word);
        EXPECT_EQ(translateModeFromWord(word), mode);
    }
    const std::pair<TranslateSource, const char*> sources[] = {
        {TranslateSource::Editor, "editor"},
        {TranslateSource::External, "external"},
    };
    for (const auto& [source, word] : sources) {
        EXPECT_EQ(translateSourceWord(source), word);
        EXPECT_EQ(translateSourceFromWord(word), source);
    }
    const std::pair<TranslationDirection, const char*> directions[] = {
        {TranslationDirection::enToEs, "enToEs"},
        {TranslationDirection::esToEn, "esToEn"},
        {TranslationDirection::autoDetect, "auto"},
    };
    for (const auto& [direction, word] : directions) {
        EXPECT_EQ(translationDirectionName(direction), word);
        EXPECT_EQ(translationDirectionFromName(word), direction);
    }
    const std::pair<ChannelErrorCode, const char*> codes[] = {
        {ChannelErrorCode::BadArgs, "BAD_ARGS"},
        {ChannelErrorCode::Invalid, "invalid"},
        {ChannelErrorCode::Duplicate, "duplicate"},
        {ChannelErrorCode::RegistrationFailed, "registrationFailed"},
        {ChannelErrorCode::NothingToWrite, "NOTHING_TO_WRITE"},
    };
    for (const auto& [code, word] : codes) {
        EXPECT_EQ(channelErrorCodeWord(code), word);
        EXPECT_EQ(channelErrorCodeFromWord(word), code);
    }

    const std::pair<ClipboardEntryKind, const char*> kinds[] = {
        {ClipboardEntryKind::text, "text"},
        {ClipboardEntryKind::url, "url"},
        {ClipboardEntryKind::image, "image"},
        {ClipboardEntryKind::file, "file"},
    };
    for (const auto& [kind, word] : kinds) {
        EXPECT_EQ(clipboardEntryKindName(kind), word);
        EXPECT_EQ(clipboardEntryKindFromName(word), kind);
    }

    for (const char* word : {"", "Translate", "rewrite"})
        EXPECT_EQ(translateModeFromWord(word), TranslateMode::Translate) << word;
    for (const char* word : {"", "Editor", "notes"})
        EXPECT_EQ(translateSourceFromWord(word), TranslateSource::External) << word;
    for (const char* word : {"", "Auto", "esToFr"})
        EXPECT_EQ(translationDirectionFromName(word), std::nullopt) << word;
    for (const char* word : {"", "bad_args", "notImplemented"})
        EXPECT_EQ(channelErrorCodeFromWord(word), std::nullopt) << word;
    for (const char* word : {"", "Text", "link"})
        EXPECT_EQ(clipboardEntryKindFromName(word), std::nullopt) << word;
}
