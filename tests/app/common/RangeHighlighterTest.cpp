#include "app/core/engine/AppEngine.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <memory>

using namespace zorvik;

// The ranges become formats of the plain text, and the highlighter goes with its field whichever
// of the two the field deletes first (a card of the search results is deleted this way).
TEST(RangeHighlighterTest, PaintsItsRangesAndGoesWithItsField) {
    QQuickWindow window;
    AppEngine engine(&window, PlatformServices{});
    QQmlComponent component(&engine.qml());
    component.setData("import QtQuick\nimport Zorvik\n"
                      "TextEdit { id: edit; text: 'find the word'; textFormat: TextEdit.PlainText\n"
                      "  RangeHighlighter { document: edit.textDocument; ranges: [5, 8] } }",
                      QUrl());
    std::unique_ptr<QObject> field(component.create());
    ASSERT_TRUE(field) << component.errorString().toStdString();

    QTextDocument* document =
        field->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    const QList<QTextLayout::FormatRange> formats = document->firstBlock().layout()->formats();
    ASSERT_EQ(formats.size(), 1);
    EXPECT_EQ(formats[0].start, 5);
    EXPECT_EQ(formats[0].length, 3);
    EXPECT_EQ(formats[0].format.background().color(), QColor(255, 235, 59, 128));
    EXPECT_EQ(document->toPlainText(), "find the word");

    field.reset();
}
