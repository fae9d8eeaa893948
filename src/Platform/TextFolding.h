#pragma once

#include <QString>

namespace Lumio::TextFolding {

// Case- and accent-insensitive form of a text as the Indonesian locale folds
// it: canonical decomposition, combining marks dropped, case folded.
QString fold(const QString &text);

// True when the two texts are equal after fold().
bool equalFolded(const QString &a, const QString &b);

} // namespace Lumio::TextFolding
