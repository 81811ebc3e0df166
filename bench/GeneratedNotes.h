#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

namespace zorvik {

// The fields of one generated note of about 2 KB of words.
struct GeneratedNote {
    QString title;
    QString content;
    QStringList tags;
    QDateTime createdAt;
};

// Notes from a fixed pseudo-random sequence, so that every run works on the same notes. About
// one note in fifty holds "Budget", one in ten has "Meeting" in its title, every title starts
// with "Note".
class GeneratedNotes {
public:
    static constexpr int kContentLength = 2'000;

    GeneratedNote next(qint64 id) {
        GeneratedNote note;
        note.title = QStringLiteral("Note %1 %2").arg(id).arg(word());
        if (draw(10) == 0)
            note.title += QStringLiteral(" Meeting");
        note.content.reserve(kContentLength + 16);
        while (note.content.size() < kContentLength) {
            note.content += word();
            note.content += draw(12) == 0 ? u'\n' : u' ';
        }
        if (draw(50) == 0)
            note.content.insert(draw(kContentLength), QStringLiteral(" Budget "));
        for (unsigned i = draw(4); i > 0; --i)
            note.tags.append(QLatin1String(kTags[draw(kTags.size())]));
        note.createdAt =
            QDateTime(QDate(2020, 1, 1).addDays(draw(2'000)), QTime(draw(24), draw(60)));
        return note;
    }

private:
    static constexpr std::array<const char*, 48> kWords = {
        "the",     "note",    "with",    "some",    "text",   "about",   "plans",   "for",
        "next",    "week",    "call",    "Anna",    "review", "draft",   "design",  "server",
        "release", "notes",   "fix",     "crash",   "on",     "start",   "update",  "docs",
        "buy",     "milk",    "eggs",    "and",     "coffee", "travel",  "to",      "Lisbon",
        "ideas",   "Garden",  "water",   "plants",  "weekly", "sync",    "agenda",  "topics",
        "library", "returns", "invoice", "payment", "friday", "morning", "evening", "shopping"};
    static constexpr std::array<const char*, 5> kTags = {"work", "home", "ideas", "travel",
                                                         "homework"};

    unsigned draw(unsigned bound) {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<unsigned>(state_ >> 33) % bound;
    }
    QLatin1String word() { return QLatin1String(kWords[draw(kWords.size())]); }

    unsigned long long state_ = 42;
};

} // namespace zorvik
