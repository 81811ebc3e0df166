#pragma once

#include "app/core/utils/NoteParser.h"
#include "app/features/notes/data/transfer/NoteDraft.h"
#include "app/features/notes/data/transfer/ZipReader.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <stdexcept>

namespace zorvik {

// Turns imported files (".zorvik" bundles and Markdown files) into note drafts, leaving out texts
// already stored or already read in this import. Every byte is treated as hostile and read
// strictly, but a fault costs only what it touches: a bad entry of a bundle leaves out that note
// (named in the result), a file that cannot be read at all is refused with a FileError. Files
// given with add() are read a batch of drafts at a time, so that an import of thousands of notes
// holds only the batch being stored.
class NoteImportReader {
public:
    class FileError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // A note or a file left out, and why.
    struct Failure {
        QString name;
        QString reason;
    };

    struct FileResult {
        QList<NoteDraft> drafts;
        int skipped = 0; // already stored
        QList<Failure> failures;
    };

    struct File {
        QString name; // shown in failures
        QString path;
    };

    // The most text one note may hold: what the editor and the search take in without stalling.
    static constexpr qint64 kMaxNoteSize = 16 * 1024 * 1024;

    // known: the digests of the stored notes' raw texts.
    explicit NoteImportReader(QSet<QByteArray> known, NoteParser parser = NoteParser(),
                              ZipReader::Limits limits = defaultLimits());
    ~NoteImportReader();

    // A text's stand-in for the duplicate check: the texts themselves would cost as much memory
    // as the notes.
    static QByteArray digestOf(QByteArrayView utf8);

    // Files for next() to read, after those given before.
    void add(const QList<File>& files);
    // The next drafts of the files given, at most `count`, with what was skipped or failed on the
    // way; no drafts once every file has been read.
    FileResult next(qsizetype count);

    FileResult readMarkdownFile(const QString& path, const QString& name);
    FileResult readMarkdown(const QByteArray& bytes, const QString& name);
    FileResult readBundle(ZipReader& archive, const QString& name);

    static ZipReader::Limits defaultLimits();

private:
    struct OpenBundle;

    std::unique_ptr<OpenBundle> openBundle(const File& file) const;
    // Up to `count` drafts from the archive's entries, from `next` on, into `result`.
    void readEntries(ZipReader& archive, const QHash<QString, QJsonObject>& metas,
                     const QString& name, qsizetype& next, qsizetype count, FileResult& result);
    bool isDuplicate(const QString& text);
    NoteDraft draftOf(const QString& text, const QString& fileName) const;
    NoteDraft bundleDraftOf(const QString& text, const QJsonObject& meta) const;

    QSet<QByteArray> known_;
    NoteParser parser_;
    ZipReader::Limits limits_;
    QList<File> pending_;
    std::unique_ptr<OpenBundle> open_; // the bundle next() reads from
};

} // namespace zorvik
