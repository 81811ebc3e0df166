#pragma once

#include "app/features/notes/domain/search/SearchResult.h"
#include "ground/async/Clock.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zorvik {

// The hits of the search page, one row a note card. Highlights reach the cards as flat lists of
// [start, end) offsets into the plain text of the field; nothing is ever read as markup.
class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the search page controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        NoteIdRole = Qt::UserRole + 1,
        TitleRole,
        TitleHighlightsRole,
        ContentRole,
        ContentHighlightsRole,
        TagsRole,
        TagHighlightedRole,
        RelativeDateRole,
        FullDateRole,
        KeyHintRole,
    };
    explicit SearchResultsModel(Clock& clock, QObject* parent = nullptr);

    void setResults(QList<SearchResult> results);
    const QList<SearchResult>& results() const { return results_; }
    int count() const { return int(results_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The highlighted stretches of a field's text as [start, end, start, end, ...].
    static QVariantList rangesOf(const QString& text, const QList<TextHighlight>& highlights);
    // "⌘1" … "⌘10" for the first ten cards, empty after.
    static QString keyHint(int index);

signals:
    void countChanged();

private:
    QVariant dataOf(const SearchResult& result, int row, int role) const;

    Clock& clock_;
    QList<SearchResult> results_;
};

} // namespace zorvik
