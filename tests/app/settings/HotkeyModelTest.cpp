/*
 * Tests how HotkeyModel reads hotkey payloads from the channel, the labels Hotkey gives by id, and
 * the text of HotkeySetException. Each wrong or missing field must raise PayloadFormatException
 * with a message naming the field, the type expected, and the type and value received.
 */
#include "app/features/settings/data/HotkeyModel.h"
#include "app/features/settings/domain/HotkeySetException.h"
#include "channel/PayloadFormatException.h"

#include "app/settings/SettingsHostRig.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace zorvik {
namespace {

using test::hotkeyPayload;

// Returns the parse error's text, or "no error" when the map parses, so a case that wrongly passes
// shows up plainly in the comparison.
QString formatError(const QVariantMap& map) {
    try {
        HotkeyModel::fromMap(map);
    } catch (const PayloadFormatException& error) {
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("no error");
}

TEST(HotkeyModelTest, EachWrongOrMissingValueIsNamedWithItsTypeAndValue) {
    struct Case {
        const char* key;
        QVariant value; // invalid: the key is left out
        const char* message;
    };
    // A whole-valued double such as 17.0 is still refused as int, and a qint64 is reported as int.
    const Case cases[] = {
        {"id", QString("3"),
         "HotkeyModel payload inválido: se esperaba int en \"id\", se recibió String (3)"},
        {"keyCode", 17.0,
         "HotkeyModel payload inválido: se esperaba int en \"keyCode\", se recibió double (17)"},
        {"modifiers",
         {},
         "HotkeyModel payload inválido: se esperaba int en \"modifiers\", se recibió Null (null)"},
        {"display", qint64(7),
         "HotkeyModel payload inválido: se esperaba String en \"display\", se recibió int (7)"},
        {"isDefault",
         {},
         "HotkeyModel payload inválido: se esperaba bool en \"isDefault\", se recibió Null "
         "(null)"},
        {"isDefault", QString("true"),
         "HotkeyModel payload inválido: se esperaba bool en \"isDefault\", se recibió String "
         "(true)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Starts from a payload that is valid in every field and breaks only the key under test.
        QVariantMap map = hotkeyPayload(3, 17, 0x1900, "⌃⌥⌘T", true);
        // An invalid QVariant removes the key, and a missing key is reported as "Null (null)".
        if (c.value.isValid())
            map.insert(c.key, c.value);
        else
            map.remove(c.key);
        EXPECT_EQ(formatError(map), QString::fromUtf8(c.message));
    }
}

TEST(HotkeyModelTest, AListKeepsItsOrderAndRefusesAnElementThatIsNoMap) {
    const QList<Hotkey> hotkeys = HotkeyModel::listFromChannel(
        {hotkeyPayload(2, 9, 0x300, "⇧⌘V", true), hotkeyPayload(1, 49, 0x300, "⇧⌘Space", false)});
    ASSERT_EQ(hotkeys.size(), 2);
    EXPECT_EQ(hotkeys[0], (Hotkey{2, 9, 0x300, "⇧⌘V", true}));
    EXPECT_EQ(hotkeys[1].id, 1);
    EXPECT_FALSE(hotkeys[1].isDefault);

    // One element that is a number instead of a map makes the whole list fail.
    EXPECT_THROW(HotkeyModel::listFromChannel({hotkeyPayload(1, 49, 0x300, "x", true), 5}),
                 PayloadFormatException);
}

TEST(HotkeyModelTest, LabelsAndTheRefusalTextForm) {
    // Ids with a known name get that name; any other id falls back to "Hotkey" followed by its
    // number.
    EXPECT_EQ((Hotkey{3, 17, 0, "", true}).label(), "Translate");
    EXPECT_EQ((Hotkey{10, 46, 0, "", true}).label(), "Mute microphone (meetings)");
    EXPECT_EQ((Hotkey{7, 1, 0, "", true}).label(), "Hotkey 7");

    const HotkeySetException refused(4, HotkeySetErrorCode::duplicate,
                                     "Ese combo ya está asignado");
    EXPECT_EQ(QString::fromUtf8(refused.what()),
              "HotkeySetException(id: 4, code: HotkeySetErrorCode.duplicate, message: Ese combo ya "
              "está asignado)");
}

} // namespace
} // namespace zorvik
