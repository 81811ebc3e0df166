#pragma once

#include "app/features/notes/domain/search/SearchResult.h"
#include "ground/async/Clock.h"

#include <QAbstractListModel>
#include <QQmlEngine>

#include <functional>

namespace zorvik {

// The hits of the search page, one row a note card. Highlights reach the cards as flat lists of
// [start, end) offsets into the plain text of the field; nothing is ever read as markup. A
// card's highlights are found when a card first asks for them, so a search that finds
// thousands of notes looks for them only in the cards on screen.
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
    // The highlights of one found note.
    using Highlighter = std::function<SearchResult::Highlights(const Note&)>;

    explicit SearchResultsModel(Clock& clock, QObject* parent = nullptr);

    void setResults(QList<Note> notes, Highlighter highlighter);
    const Note& noteAt(int row) const { return notes_.at(row); }
    int count() const { return int(notes_.size()); }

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
    const SearchResult::Highlights& highlightsAt(int row) const;

    Clock& clock_;
    QList<Note> notes_;
    Highlighter highlighter_;
    mutable QHash<int, SearchResult::Highlights> highlights_; // by row, once asked for
};

} // namespace zorvik
