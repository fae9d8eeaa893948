#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

#include "Models/MeetingDateContext.h"

// Dates read from screen text. The operations that read dates from file names
// and photo metadata live in the same namespace, in ScreenshotImport.
namespace Lumio::ScreenshotDateExtractor {

// The calendar dates in text (which may hold several lines), Indonesian and
// English, in the order found: line by line, and within a line by pattern
// (year first, day first, day and month name, month name and day). A date is
// labelled when a label such as "Tanggal:" ends right before it or stands
// alone on the previous non-blank line. Dates near words of another purpose
// (upload, deadline, created, ...) on the same line before them or on one of
// the three non-blank lines above are left out. contextAbove are the lines
// directly above the text on the screen, oldest first; only its last three
// count, and only as that kind of context, never as a label.
QList<TextDateMatch> datesInText(const QString &text, const QStringList &contextAbove = {});

// Words that mark meeting minutes (notulen, attendees, action items, ...).
const QRegularExpression &meetingNotesSignal();

// The meeting date to warn about: nothing when the context has no meeting
// dates or one of them is the activity date's day in zone; otherwise the first
// meeting date (with the activity date's year when it has none) at 12:00 in
// zone. Nothing as well when that date does not exist (31 February).
std::optional<QDateTime> mismatchedMeetingDate(const MeetingDateContext &context, const QDateTime &activityDate,
                                               const QTimeZone &zone = QTimeZone::systemTimeZone());

} // namespace Lumio::ScreenshotDateExtractor
