#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace Lumio {

// One comparable form for screen text, typed queries, file names, dictionary
// fields and titles: folded, punctuation turned into single spaces, the
// organisation's two spellings unified.
namespace TextNormalizer {

// Two-letter tokens that still carry meaning.
const QSet<QString> &shortKeep();
// Words that never say anything about an activity.
const QSet<QString> &stopwords();

QString normalize(const QString &text);
QStringList tokens(const QString &text);
QStringList informativeTokens(const QString &text);

// True for a token informativeTokens() keeps; token must be normalised.
bool isInformative(QStringView token);

// Number of user-perceived characters.
qsizetype characterCount(QStringView text);

} // namespace TextNormalizer

} // namespace Lumio
