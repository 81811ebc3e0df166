#include "app/features/ai_assist/domain/AiPrompts.h"
#include "app/features/ai_assist/data/LlmImprovementService.h"
#include "app/features/ai_assist/data/LlmSpellingCorrectionService.h"
#include "app/features/ai_assist/data/LlmTranslationService.h"
#include "app/features/ai_assist/domain/ImprovementTone.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace zorvik {
namespace {

QString fixture(const QString& name) {
    QFile file(QStringLiteral(ZORVIK_FIXTURES_DIR "/ai_assist/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

// Records what the services ask of the engine.
class RecordingEngine : public LocalInferenceEngine {
public:
    QFuture<bool> isModelDownloaded() override { return QtFuture::makeReadyFuture(true); }
    QFuture<void> ensureDownloaded(Progress) override { return QtFuture::makeReadyFuture(); }
    QFuture<void> ensureReady() override { return QtFuture::makeReadyFuture(); }
    std::shared_ptr<GenerationStream> generate(const QString& p,
                                               const GenerationConfig& c) override {
        prompt = p;
        config = c;
        return std::make_shared<GenerationStream>();
    }
    QFuture<void> cancel() override { return QtFuture::makeReadyFuture(); }
    bool hasModel() const override { return true; }
    bool preparing() const override { return false; }
    bool generating() const override { return false; }
    bool downloading() const override { return false; }
    std::optional<int> downloadProgress() const override { return std::nullopt; }
    bool downloadFailed() const override { return false; }
    QFuture<void> generationChain() const override { return QtFuture::makeReadyFuture(); }

    QString prompt;
    GenerationConfig config;
};

TEST(AiPromptsTest, SystemTextsMatchTheFixturesByteForByte) {
    const QString direct = ImprovementTone::offered().last().instruction;
    const struct {
        QString prompt;
        const char* fixture;
    } cases[] = {
        {AiPrompts::translatePrompt(TranslationDirection::autoDetect), "translate_auto.txt"},
        {AiPrompts::translatePrompt(TranslationDirection::enToEs), "translate_enToEs.txt"},
        {AiPrompts::translatePrompt(TranslationDirection::esToEn), "translate_esToEn.txt"},
        {AiPrompts::spellingPrompt(), "spelling.txt"},
        {AiPrompts::improveWithTonePrompt("es", ""), "improve_es_default.txt"},
        // Blanks around a custom instruction are trimmed, then it is joined with one blank.
        {AiPrompts::improveWithTonePrompt("en", "  \t" + direct + "  \n"), "improve_en_tone.txt"},
        {AiPrompts::improveWithTonePrompt("fr", "   "), "improve_unknown_default.txt"},
        {AiPrompts::improveWithTonePrompt("", ""), "improve_unknown_default.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.prompt.toStdString(), fixture(c.fixture).toStdString()) << c.fixture;
}

TEST(AiPromptsTest, ServicesWrapTheTextWithTheirPromptAndSettings) {
    auto engine = std::make_shared<RecordingEngine>();
    const ModelProfile profile = ModelProfile::gemma();
    const QString sep = QStringLiteral("\n\n");

    LlmTranslationService(engine, profile).translate("hola", TranslationDirection::esToEn);
    EXPECT_EQ(engine->prompt, fixture("translate_esToEn.txt") + sep + "hola");
    EXPECT_EQ(engine->config, (GenerationConfig{0.2, 1024, 0.95}));

    LlmSpellingCorrectionService(engine, profile).correct(" texto con errores ");
    EXPECT_EQ(engine->prompt, fixture("spelling.txt") + sep + " texto con errores ");
    EXPECT_EQ(engine->config, LlmTranslationService::config());

    LlmImprovementService(engine, profile).improve("hola", "es", "");
    EXPECT_EQ(engine->prompt, fixture("improve_es_default.txt") + sep + "hola");
    EXPECT_EQ(engine->config, (GenerationConfig{0.7, 1024, 0.95}));
}

TEST(AiPromptsTest, ConfigsCompareAndHashByValue) {
    const GenerationConfig a{0.2, 1024, 0.95};
    EXPECT_EQ(a, (GenerationConfig{0.2, 1024, 0.95}));
    EXPECT_NE(a, (GenerationConfig{0.2, 512, 0.95}));
    EXPECT_NE(a, LlmImprovementService::config());
    EXPECT_EQ(QSet<GenerationConfig>({a, LlmSpellingCorrectionService::config()}).size(), 1);
    EXPECT_EQ(a.toString(), "GenerationConfig(temperature: 0.2, maxTokens: 1024, topP: 0.95)");
}

TEST(AiPromptsTest, TonesInPanelOrder) {
    QStringList labels;
    for (const ImprovementTone& tone : ImprovementTone::offered())
        labels << tone.label;
    EXPECT_EQ(labels, QStringList({"Improve", "More professional", "More friendly",
                                   "More technical", "More human", "More direct"}));
    EXPECT_TRUE(ImprovementTone::offered().first().instruction.isEmpty());
    EXPECT_EQ(ImprovementTone::custom("x"), (ImprovementTone{"Custom", "x"}));
    EXPECT_NE(ImprovementTone::custom("x"), ImprovementTone::custom("y"));
}

} // namespace
} // namespace zorvik
