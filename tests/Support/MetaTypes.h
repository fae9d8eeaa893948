#pragma once

// Value types that test rows of several files carry. Qt allows one
// declaration of each in a program's compile, and the tests' files are
// compiled in batches.

#include <optional>

#include <QMetaType>
#include <QString>

#include "Models/MeetingDateContext.h"

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(Lumio::TextDateMatch)
