#pragma once

#include <QString>

namespace Lumio::Graphemes {

// The number of user-perceived characters of text.
qsizetype count(const QString &text);

// The first n user-perceived characters of text (all of it when shorter).
QString left(const QString &text, qsizetype n);

} // namespace Lumio::Graphemes
