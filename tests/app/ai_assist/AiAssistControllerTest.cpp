#include "app/features/ai_assist/presentation/AiAssistController.h"

#include "app/features/ai_assist/presentation/AiAssistBinding.h"
#include "support/MainPageRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

using namespace zorvik;
using zorvik::test::MainPageRig;
using zorvik::test::waitUntil;
using Shown = zorvik::test::RecordingToastService::Shown;

TEST(AiAssistControllerTest, OffsetsMapAroundTheReplacedRange) {
    struct Case {
        const char* name;
        int offset, start, end, replacement, newLength;
        int mapped;
    };
    // "0123456789": [3, 7) becomes two characters, so the text has 8.
    const QList<Case> cases = {
        {"before the range stays", 2, 3, 7, 2, 8, 2},
        {"at the start stays", 3, 3, 7, 2, 8, 3},
        {"inside goes to the new end", 5, 3, 7, 2, 8, 5},
        {"inside a grown range goes to its end", 4, 3, 5, 6, 14, 9},
        {"at the end shifts", 7, 3, 7, 2, 8, 5},
        {"after shifts by the change", 9, 3, 7, 2, 8, 7},
        {"a shrunk range never goes negative", 1, 0, 9, 0, 1, 0},
        {"no selection is clamped into the text", -1, 3, 7, 2, 8, 0},
        {"beyond the text is clamped", 40, 3, 7, 2, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            AiAssistController::mapOffset(c.offset, c.start, c.end, c.replacement, c.newLength),
            c.mapped);
    }
}

TEST(AiAssistControllerTest, CaptureTakesTheSelectionOrTheWholeNoteAndAcceptWritesBack) {
    MainPageRig rig;
    auto& ai = rig.engine.services().find<AiAssistController>();
    TextFieldState& field = *rig.editor().textField();

    // The last five characters of an eleven-character note.
    field.edited("hello world", 6, 11);
    EXPECT_EQ(ai.getInputText(), "world");
    ai.acceptOutput("");
    EXPECT_EQ(field.text(), "hello world") << "an empty result changes nothing";
    ai.acceptOutput("there");
    EXPECT_EQ(field.value(), (TextFieldState::Value{"hello there", 6, 11}));

    // A caret at 3: the whole note goes, the result comes in at the caret.
    field.edited("abcdef", 3, 3);
    EXPECT_EQ(ai.getInputText(), "abcdef");
    ai.acceptOutput("XY");
    EXPECT_EQ(field.value(), (TextFieldState::Value{"abcXYdef", 5, 5}));

    // Typing inside the captured passage: the result goes to the clipboard instead.
    field.edited("one two three", 4, 7);
    ai.getInputText();
    field.edited("one tw0 three", 4, 7);
    ai.acceptOutput("2");
    EXPECT_EQ(field.text(), "one tw0 three");
    EXPECT_EQ(rig.pasteboard.text(), "2");
    EXPECT_EQ(rig.toasts->shown.last(),
              (std::pair<QString, QString>{
                  "warning", "Note changed during generation — result copied to clipboard"}));

    // Only the latest capture is written back.
    field.edited("first second", 0, 5);
    ai.getInputText();
    field.edited("first second", 6, 12);
    ai.getInputText();
    ai.acceptOutput("2nd");
    EXPECT_EQ(field.text(), "first 2nd");
}

TEST(AiAssistControllerTest, TheHostsCaptureGetsTheTextAndModeAndTheBindingRunsOnce) {
    MainPageRig rig;
    QVariantMap shown;
    rig.host.setMethodCallHandler([&](const MethodCall& call, const MethodChannel::Reply& r) {
        if (call.method == "headlessShowEditorText")
            shown = call.arguments.toMap();
        r(MethodResult::success());
    });
    AiAssistController* controller = &rig.engine.services().find<AiAssistController>();
    AiAssistBinding::dependencies(rig.engine);
    EXPECT_EQ(&rig.engine.services().find<AiAssistController>(), controller);

    rig.editor().textField()->edited("note text", -1, -1);
    rig.host.invokeMethod("headlessCaptureEditor", QVariant(), [](const MethodResult&) {});
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    EXPECT_EQ(shown, (QVariantMap{{"text", "note text"}, {"mode", "translate"}}));
}

TEST(AiAssistControllerTest, WithoutARuntimeThePreparationFailsAndOffersARetry) {
    MainPageRig rig;
    auto& ai = rig.engine.services().find<AiAssistController>();
    ASSERT_TRUE(waitUntil([&] { return ai.downloadFailed(); }));
    EXPECT_FALSE(ai.downloading());
    EXPECT_TRUE(ai.downloadError()->startsWith("Could not download the AI model.\n"));
    EXPECT_EQ(ai.downloadProgress(), std::nullopt);
}
