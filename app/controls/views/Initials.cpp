/*
 * Makes upper-case initials from the first two words of a text, or from the first two characters
 * of a single word, counting grapheme clusters so that a letter and its combining marks stay
 * together.
 */
#include "controls/views/Initials.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <utility>

namespace quantelo {

namespace {

// The first `count` grapheme clusters of the text (fewer when it has fewer).
QStringList leadingGraphemes(const QString& text, int count) {
    QStringList clusters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (clusters.size() < count) {
        const qsizetype end = finder.toNextBoundary();
        // The finder gives -1 once the text is used up, which ends the loop early.
        if (end < 0 || end <= start) {
            break;
        }
        clusters.append(text.mid(start, end - start));
        start = end;
    }
    return clusters;
}

} // namespace

QString initials(QStringView text) {
    const QString trimmed = text.toString().trimmed();
    if (trimmed.isEmpty()) {
        return {};
    }
    QStringList words;
    QString word;
    for (const QChar c : trimmed) {
        if (c.isSpace()) {
            if (!word.isEmpty()) {
                // The exchange empties the word, so a run of spaces adds no empty entry.
                words.append(std::exchange(word, QString()));
            }
        } else {
            word.append(c);
        }
    }
    if (!word.isEmpty()) {
        words.append(word);
    }
    QString result;
    if (words.size() >= 2) {
        // "ada  byron king" gives "AB", while "ada" alone gives "AD" below.
        result = leadingGraphemes(words[0], 1).value(0) + leadingGraphemes(words[1], 1).value(0);
    } else {
        result = leadingGraphemes(trimmed, 2).join(QString());
    }
    return result.toUpper();
}

} // namespace quantelo
