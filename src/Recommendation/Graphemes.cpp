/*
 * Counts and cuts text by grapheme clusters using QTextBoundaryFinder. A letter with combining
 * marks, or an emoji sequence, counts as one character.
 */
#include "Recommendation/Graphemes.h"

#include <QTextBoundaryFinder>

namespace Lumio::Graphemes {

qsizetype count(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype n = 0;
    // The finder starts at the text's beginning, so each boundary it moves to ends one more
    // cluster.
    while (finder.toNextBoundary() != -1)
        ++n;
    return n;
}

QString left(const QString &text, qsizetype n)
{
    if (n <= 0)
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    qsizetype end = 0;
    while (seen < n) {
        const qsizetype next = finder.toNextBoundary();
        // Running out of boundaries before n clusters means the text is shorter than n, so it is
        // returned whole.
        if (next == -1)
            return text;
        end = next;
        ++seen;
    }
    return text.left(end);
}

} // namespace Lumio::Graphemes
