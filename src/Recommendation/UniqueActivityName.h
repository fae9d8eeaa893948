#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace Lumio {

// Keeps activity names unique within a month by proposing variants: the
// same activity with another lead phrase, or "… Lanjutan", "… Lanjutan 2"….
namespace UniqueActivityName {

// Alternatives in the order they are tried; no two share a title key and
// none shares the name's own key.
QStringList variants(const QString &name);

// The name when its title key is not in used, else its first free variant,
// else the name itself.
QString unique(const QString &name, const QSet<QString> &used);

} // namespace UniqueActivityName

} // namespace Lumio
