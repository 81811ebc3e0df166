/*
 * Checks that ClipboardEntryListModel::setEntries turns a new listing into row removals and
 * insertions when the surviving entries keep their relative order, and into a model reset only
 * when they do not. Rows are identified by id read back through TextRole. QAbstractItemModelTester
 * fails at once on any inconsistent signal. Persistent indexes taken before the change show which
 * rows survived and where they ended up.
 */
#include "app/features/clipboard_history/presentation/ClipboardEntryListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace zorvik;

namespace {

// Each entry's text is "entry N", so listedIds can read the id back from TextRole.
QList<ClipboardEntry> entries(const QList<qint64>& ids) {
    QList<ClipboardEntry> out;
    for (qint64 id : ids) {
        ClipboardEntry entry;
        entry.id = id;
        entry.text = QStringLiteral("entry %1").arg(id);
        out << entry;
    }
    return out;
}

QList<qint64> listedIds(const ClipboardEntryListModel& model) {
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row) {
        // mid(6) drops the "entry " prefix, leaving only the id digits.
        ids << model.data(model.index(row), ClipboardEntryListModel::TextRole)
                   .toString()
                   .mid(6)
                   .toLongLong();
    }
    return ids;
}

} // namespace

// A new filter keeps the cards of the entries still listed; only a list in another order is
// built again.
TEST(ClipboardEntryListModelTest, ANewListingMovesOnlyTheRowsThatDiffer) {
    const struct {
        const char* name;
        QList<qint64> before;
        QList<qint64> after;
        bool reset;
    } cases[] = {
        {"narrowed", {9, 8, 7, 6, 5, 4}, {8, 6, 5}, false},
        {"widened again", {8, 6, 5}, {9, 8, 7, 6, 5, 4}, false},
        {"a new copy on top", {3, 2, 1}, {4, 3, 2, 1}, false},
        {"nothing matches", {3, 2, 1}, {}, false},
        {"from nothing", {}, {3, 2, 1}, false},
        {"another order", {3, 2, 1}, {1, 3, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClipboardEntryListModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setEntries(entries(c.before));
        // Persistent indexes follow their rows through insertions and removals, and become invalid
        // when their row is removed or the model is reset.
        std::vector<std::pair<QPersistentModelIndex, qint64>> rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows.emplace_back(model.index(row), c.before[row]);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy counts(&model, &ClipboardEntryListModel::countChanged);

        model.setEntries(entries(c.after));

        EXPECT_EQ(listedIds(model), c.after);
        EXPECT_EQ(model.entries(), entries(c.after));
        EXPECT_EQ(resets.size(), c.reset ? 1 : 0);
        // countChanged fires once when the row count changes, and not at all when only the order
        // does.
        EXPECT_EQ(counts.size(), c.before.size() == c.after.size() ? 0 : 1);
        // A reset invalidates every persistent index, so the per-row checks do not apply.
        if (c.reset)
            continue;
        // Each entry still listed keeps its row, now at its new place; the others' rows are gone.
        for (const auto& [index, id] : rows) {
            SCOPED_TRACE(id);
            EXPECT_EQ(index.isValid(), c.after.contains(id));
            if (index.isValid()) {
                EXPECT_EQ(listedIds(model).value(index.row()), id);
            }
        }
    }
}
