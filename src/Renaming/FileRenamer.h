#pragma once

#include <optional>

#include <QDate>
#include <QString>

#include "Utils/Result.h"
#include "Renaming/RenameError.h"

namespace Lumio {

class FileOps;

// The named-screenshot file format ("MM-DD_<title>.<ext>") and every change of
// a file's name on disk. Nothing here ever overwrites a file.
namespace FileRenamer {

// Longest file name we write, in UTF-8 bytes.
inline constexpr int maxFilenameBytes = 240;

// The title made fit for a file name: "/" and ":" become "-", control and
// format characters and lone surrogates go, white-space runs become one space,
// dots and spaces are stripped from both ends. May be empty.
QString sanitizeTitle(const QString &title);

// "MM-DD_" + cleaned title + "." + ext (no dot for an empty ext), shortened by
// whole characters from the end of the title to at most maxFilenameBytes.
QString filename(QDate date, const QString &title, const QString &ext);

// Free names for a title: see availablePath() in Renaming/AvailablePath.h.

// Moves source to destination without ever replacing another file.
Result<void, RenameError> rename(const QString &source, const QString &destination, FileOps &fileOps);

} // namespace FileRenamer

} // namespace Lumio
