#pragma once

#include "app/core/utils/NoteParser.h"
#include "app/features/notes/data/transfer/NoteDraft.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <stdexcept>

namespace zorvik {

// Turns imported files (".zorvik" bundles and Markdown files) into note drafts, leaving out texts
// already stored or already read in this import. Every byte is treated as hostile: a file that
// cannot be read whole and strictly is refused with a FileError, and nothing of it is used.
class NoteImportReader {
public:
    class FileError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    struct FileResult {
        QList<NoteDraft> drafts;
        int skipped = 0;
    };

    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

    // known: the raw texts of the stored notes.
    NoteImportReader(QSet<QString> known, NoteParser parser = NoteParser());

    FileResult readFile(const QString& path, const QString& name);
    FileResult readMarkdown(const QByteArray& bytes, const QString& name);
    FileResult readBundle(const QByteArray& bytes);

private:
    bool isDuplicate(const QString& text);
    NoteDraft draftOf(const QString& text, const QString& fileName) const;

    QSet<QString> known_;
    NoteParser parser_;
};

} // namespace zorvik
