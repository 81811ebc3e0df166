#include "app/core/engine/AppEngine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;

namespace {

// A card's text with its highlighter beside it, as the note cards have them.
constexpr char kCard[] = "import QtQuick\nimport Zorvik\nItem {\n"
                         "  property alias edit: edit\n"
                         "  TextEdit { id: edit; text: \"budget for next week\" }\n"
                         "  RangeHighlighter { document: edit.textDocument; ranges: [0, 6] }\n}\n";

// The text goes before its highlighter when a view is torn down in that order; neither may be
// deleted twice.
TEST(RangeHighlighterTest, PaintsItsRangesAndOutlivesTheDocument) {
    AppEngine engine(nullptr, PlatformServices{});
    QQmlComponent component(&engine.qml());
    component.setData(kCard, QUrl("qrc:/card.qml"));
    std::unique_ptr<QObject> card(component.create());
    ASSERT_TRUE(card) << component.errorString().toStdString();
    auto* edit = card->property("edit").value<QQuickItem*>();
    ASSERT_TRUE(edit);

    const QTextDocument* document =
        edit->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    const QList<QTextLayout::FormatRange> formats = document->firstBlock().layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].start, 0);
    EXPECT_EQ(formats[0].length, 6);
    EXPECT_EQ(formats[0].format.background().color(), QColor(255, 235, 59, 128));

    delete edit;
    card.reset();
}

} // namespace
