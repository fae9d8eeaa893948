#pragma once

#include <optional>

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "Attendance/TalentaData.h"
#include "Utils/Result.h"

namespace Lumio {

// Turns what the HR pages and JSON documents answer into snapshot records.
// Pure apart from the shared date patterns, which are built once.
namespace TalentaParser {

struct Identity
{
    qint64 employeeID = 0;
    std::optional<QString> companyName;
};

// The rows of a table, each a list of cell texts.
using Rows = QList<QStringList>;

// Most rows a table answer may hold (years of a daily log); a larger one is
// not a page of ours, and reading it would hold up the main thread.
inline constexpr qsizetype maxRows = 1000;

// "Format data Talenta berubah (detail). Data lama tetap dipakai."; two such
// errors are the same when their details are.
Error formatChanged(const QString &detail);
bool isFormatChanged(const Error &error, const QString &detail);

Result<Identity> identity(const QByteArray &json);
Result<QList<TalentaBalance>> balances(const QByteArray &json);
QList<TalentaTimeOffTaken> timeOffTaken(const Rows &rows);
Result<QList<TalentaDay>> attendanceRows(const QStringList &headers, const Rows &rows);

// A day from one of the known English or Indonesian date forms.
std::optional<QDate> parseDate(const QString &text);
// Whether a time-off code is the short form of a leave policy's name.
bool codeMatches(const QString &code, const QString &policyName);
// The policies of policyNames a time-off code counts under: the one it
// matches; where it matches several ("CT" matches both "Cuti Tahunan" and
// "Cuti Sakit"), those whose words' first letters are the code's letters
// ("Cuti Tahunan"), or all it matches when none is such.
QStringList policiesOfCode(const QString &code, const QStringList &policyNames);

QString dayKey(const QDate &date);

} // namespace TalentaParser

} // namespace Lumio
