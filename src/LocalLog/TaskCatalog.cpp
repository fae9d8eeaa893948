/*
 * Reads and writes the task catalog and builds it from a planning sheet. A catalog arrives either
 * as JSON through TaskCatalog::fromJson, which hands each task entry to PlanTask::fromJson, or as
 * CSV text that CSV::parse splits into rows and parseRows turns into tasks. Encoder writes the
 * JSON back with the same keys fromJson reads. sheetIDFrom and csvURL turn pasted user input into
 * the export address the sheet is downloaded from. JSON read failures become Corrupt errors, while
 * parseRows returns a ParseError that toError converts.
 */
#include "LocalLog/TaskCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include "Utils/JsonFields.h"
#include "Utils/JsonWriter.h"

namespace Lumio {

namespace {

// Zero or more letters, marks, digits, underscores or hyphens, built once and shared by both uses
// in sheetIDFrom; used anchored at an offset, it reports the run starting there and may match an
// empty run.
const QRegularExpression &idRun()
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}\\p{N}_-]*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Characters as a reader counts them: a letter with its combining marks is one.
qsizetype characterCount(const QString &text)
{
    // Counts the grapheme boundaries after the start: for "e" followed by a combining accent the
    // finder stops once, giving 1, and an empty text gives 0.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

Error unreadableCatalog(const QString &detail)
{
    return makeError(ErrorCode::Corrupt, QStringLiteral("Katalog task tidak dapat dibaca."), detail);
}

// A key that may be missing or null; present, it must be a text.
bool readOptionalText(const QJsonObject &object, QStringView key, std::optional<QString> &out)
{
    // Returns false only when the key holds a non-string; on missing or null, out is left
    // untouched, so callers keep whatever it already held.
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

// Date and time in whole seconds with a zone: Z or an offset.
std::optional<QDateTime> isoDate(const QString &text)
{
    // The shape check requires seconds and a zone before Qt parses, so date-only, minute-only or
    // zone-less forms are refused; text that passes the shape but is not a real date still fails
    // through isValid.
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:?\\d{2})$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    // Normalised to UTC, so 2025-03-04T05:06:07+07:00 becomes 2025-03-03T22:06:07 in UTC and dates
    // from any offset compare alike.
    return parsed.toUTC();
}

} // namespace

Result<PlanTask> PlanTask::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return unreadableCatalog(QStringLiteral("task is not an object"));
    const QJsonObject object = json.toObject();
    PlanTask task;
    // Keys are checked in this order, so the error names the first missing one of task, initiative
    // and epic.
    const struct
    {
        QStringView key;
        QString *field;
    } required[] = {{u"task", &task.task}, {u"initiative", &task.initiative}, {u"epic", &task.epic}};
    for (const auto &[key, field] : required) {
        const QJsonValue value = object.value(key);
        if (!value.isString())
            return unreadableCatalog(key.toString() + QStringLiteral(" missing or not a text"));
        *field = value.toString();
    }
    // The || chain stops at the first non-string, and one shared message covers all three keys.
    if (!readOptionalText(object, u"squad", task.squad) || !readOptionalText(object, u"dod", task.dod)
        || !readOptionalText(object, u"pic", task.pic))
        return unreadableCatalog(QStringLiteral("squad, dod or pic is not a text"));
    return task;
}

Result<TaskCatalog> TaskCatalog::fromJson(const QByteArray &data)
{
    QString why;
    // When no object is returned, why is passed on as the error's detail.
    const std::optional<QJsonObject> parsed = JsonFields::objectFrom(data, &why);
    if (!parsed)
        return unreadableCatalog(why);
    const QJsonObject &object = *parsed;

    TaskCatalog catalog;
    if (!readOptionalText(object, u"source", catalog.source) || !readOptionalText(object, u"sheetID", catalog.sheetID)
        || !readOptionalText(object, u"sheetName", catalog.sheetName))
        return unreadableCatalog(QStringLiteral("source, sheetID or sheetName is not a text"));
    std::optional<QString> updatedAt;
    if (!readOptionalText(object, u"updatedAt", updatedAt))
        return unreadableCatalog(QStringLiteral("updatedAt is not a text"));
    // An updatedAt that is present but not in isoDate's shape fails the whole catalog instead of
    // being dropped, and the rejected text is appended to the detail.
    if (updatedAt) {
        catalog.updatedAt = isoDate(*updatedAt);
        if (!catalog.updatedAt)
            return unreadableCatalog(QStringLiteral("updatedAt is not an ISO 8601 date: ") + *updatedAt);
    }

    const QJsonValue tasks = object.value(u"tasks");
    if (!tasks.isArray())
        return unreadableCatalog(QStringLiteral("tasks missing or not a list"));
    // Tasks keep array order; the first bad entry aborts the read, and its detail is carried over
    // under the catalog's own message.
    for (const QJsonValue &entry : tasks.toArray()) {
        auto task = PlanTask::fromJson(entry);
        if (!task)
            return unreadableCatalog(task.error().detail);
        catalog.tasks.append(std::move(task).value());
    }
    return catalog;
}

std::optional<QString> TaskCatalog::sheetIDFrom(const QString &text)
{
    static const QString marker = QStringLiteral("/spreadsheets/d/");
    const QString trimmed = text.trimmed();
    const qsizetype at = trimmed.indexOf(marker);
    if (at >= 0) {
        const QRegularExpressionMatch match = idRun().match(trimmed, at + marker.size(), QRegularExpression::NormalMatch,
                                                            QRegularExpression::AnchorAtOffsetMatchOption);
        const QString id = match.captured(0);
        if (id.isEmpty())
            return std::nullopt;
        return id;
    }
    // Without the marker, the anchored run must cover the whole trimmed text, so any space or
    // slash inside rejects it; the 20 minimum counts graphemes, not UTF-16 units.
    const QRegularExpressionMatch whole = idRun().match(trimmed, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
    if (whole.capturedLength(0) != trimmed.size() || characterCount(trimmed) < 20)
        return std::nullopt;
    return trimmed;
}

// For "[ ops ]Fix", close is 6, mid(1, 5) gives " ops ", trimming leaves "ops" and the result is
// "OPS"; "[]x" gives an empty tag and nothing. Only spaces and tabs are trimmed.
std::optional<QString> PlanTask::tribeTag() const
{
    if (!task.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype close = task.indexOf(QLatin1Char(']'));
    if (close < 0)
        return std::nullopt;
    QStringView tag = QStringView(task).mid(1, close - 1);
    while (!tag.isEmpty() && (tag.front() == u' ' || tag.front() == u'\t'))
        tag = tag.mid(1);
    while (!tag.isEmpty() && (tag.back() == u' ' || tag.back() == u'\t'))
        tag.chop(1);
    if (tag.isEmpty())
        return std::nullopt;
    return tag.toString().toUpper();
}

// columnMissing puts the column title in curly quotes; the empty kind falls out of the switch to
// the no-tasks message.
QString TaskCatalog::ParseError::description() const
{
    switch (kind) {
    case Kind::columnMissing:
        return QStringLiteral("Kolom \u201c") + column + QStringLiteral("\u201d tidak ditemukan di sheet.");
    case Kind::headerNotFound:
        return QStringLiteral("Baris judul (\u201cSquad/Tim\u201d) tidak ditemukan. Pastikan sheet yang dipilih "
                              "adalah sheet planning.");
    case Kind::empty:
        break;
    }
    return QStringLiteral("Sheet tidak berisi task.");
}

Error TaskCatalog::ParseError::toError() const
{
    // The user-facing text comes from description, and the detail is fixed, so the kinds differ
    // only in their message.
    return makeError(ErrorCode::Corrupt, description(), QStringLiteral("planning sheet rows"));
}

// Optionals are written only when present, so a missing value stays absent instead of becoming
// null, which is what fromJson accepts on reading.
QByteArray TaskCatalog::Encoder::operator()(const TaskCatalog &catalog) const
{
    QJsonObject object;
    if (catalog.source)
        object.insert(u"source", *catalog.source);
    if (catalog.sheetID)
        object.insert(u"sheetID", *catalog.sheetID);
    if (catalog.sheetName)
        object.insert(u"sheetName", *catalog.sheetName);
    if (catalog.updatedAt)
        object.insert(u"updatedAt", catalog.updatedAt->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'")));
    QJsonArray tasks;
    for (const PlanTask &task : catalog.tasks) {
        QJsonObject entry;
        entry.insert(u"task", task.task);
        entry.insert(u"initiative", task.initiative);
        entry.insert(u"epic", task.epic);
        if (task.squad)
            entry.insert(u"squad", *task.squad);
        if (task.dod)
            entry.insert(u"dod", *task.dod);
        if (task.pic)
            entry.insert(u"pic", *task.pic);
        tasks.append(entry);
    }
    object.insert(u"tasks", tasks);
    // Our writer escapes "/" as "\/"; this file keeps slashes as they are.
    // Every slash is escaped, so each "\/" is such an escape.
    return JsonWriter::write(object).replace("\\/", "/");
}

// Linear scan in sheet order that returns a copy of the first exact match.
std::optional<PlanTask> TaskCatalog::task(const QString &name) const
{
    for (const PlanTask &candidate : tasks) {
        if (candidate.task == name)
            return candidate;
    }
    return std::nullopt;
}

QString TaskCatalog::clean(const QString &text)
{
    return text.simplified();
}

Result<QList<PlanTask>, TaskCatalog::ParseError> TaskCatalog::parseRows(const QList<QStringList> &rows)
{
    using Kind = ParseError::Kind;
    // First pass: the first row whose cleaned first cell is "squad/tim". The second pass runs only
    // if none matched, because both loop conditions stop once header is set.
    qsizetype header = -1;
    for (qsizetype i = 0; i < rows.size() && header < 0; ++i) {
        const QString first = rows[i].isEmpty() ? QString() : clean(rows[i].first()).toLower();
        if (first == u"squad/tim")
            header = i;
    }
    // Fallback: a row where any cell starts with "task" and any cell equals "epic", tested over
    // all cells of the row.
    for (qsizetype i = 0; i < rows.size() && header < 0; ++i) {
        bool task = false;
        bool epic = false;
        for (const QString &cell : rows[i]) {
            const QString name = clean(cell).toLower();
            task = task || name.startsWith(u"task");
            epic = epic || name == u"epic";
        }
        if (task && epic)
            header = i;
    }
    if (header < 0)
        return ParseError{Kind::headerNotFound, {}};

    QStringList names;
    for (const QString &cell : rows[header])
        names.append(clean(cell).toLower());
    // Finds the leftmost column whose lower-cased title starts with any alias; columns are the
    // outer loop, so column order, not alias order, decides. For titles ["squad/tim", "task name",
    // "epic"], a search for "task" gives 1.
    const auto column = [&names](std::initializer_list<QStringView> aliases) -> qsizetype {
        for (qsizetype i = 0; i < names.size(); ++i) {
            for (const QStringView alias : aliases) {
                if (names[i].startsWith(alias))
                    return i;
            }
        }
        return -1;
    };
    const qsizetype taskColumn = column({u"task"});
    if (taskColumn < 0)
        return ParseError{Kind::columnMissing, QStringLiteral("Task")};
    // Three title prefixes are accepted; the reported missing title is the first of them as it
    // stands.
    const qsizetype initiativeColumn = column({u"inititative names", u"initiative names", u"inisiatif"});
    if (initiativeColumn < 0)
        return ParseError{Kind::columnMissing, QStringLiteral("Inititative Names")};
    const qsizetype epicColumn = column({u"epic"});
    if (epicColumn < 0)
        return ParseError{Kind::columnMissing, QStringLiteral("Epic")};
    const qsizetype squadColumn = column({u"squad/tim"});
    const qsizetype dodColumn = column({u"definition of done"});
    // Optional columns stay at -1 when absent, which optionalCell turns into nothing on every row;
    // a title such as "pic name" already matches "pic" as a prefix.
    const qsizetype picColumn = column({u"pic name", u"pic"});

    QList<PlanTask> tasks;
    QSet<QString> seen;
    // Only rows after the header are read, and cells beyond a short row's end read as empty text.
    for (qsizetype i = header + 1; i < rows.size(); ++i) {
        const QStringList &row = rows[i];
        const auto cell = [&row](qsizetype at) { return at >= 0 && at < row.size() ? clean(row[at]) : QString(); };
        const auto optionalCell = [&cell](qsizetype at) -> std::optional<QString> {
            QString text = cell(at);
            // A present but blank cell is stored as nothing rather than an empty text.
            if (at < 0 || text.isEmpty())
                return std::nullopt;
            return text;
        };
        const QString name = cell(taskColumn);
        // Rows without a task name are skipped, and a name already seen keeps its first row: with
        // task rows A, B, A, the second A is dropped.
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        tasks.append(PlanTask{name, cell(initiativeColumn), cell(epicColumn), optionalCell(squadColumn),
                              optionalCell(dodColumn), optionalCell(picColumn)});
    }
    // A header with no task rows under it gives the empty kind instead of an empty list.
    if (tasks.isEmpty())
        return ParseError{Kind::empty, {}};
    return tasks;
}

// Refusing any ID outside [A-Za-z0-9_-] means the ID cannot add path segments or a query. For ID
// "abc" and tab "Plan A", the result is the origin followed by
// /spreadsheets/d/abc/gviz/tq?tqx=out:csv&sheet=Plan%20A.
std::optional<QUrl> TaskCatalog::csvURL(const QString &sheetID, const QString &sheetName)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!safe.match(sheetID).hasMatch())
        return std::nullopt;
    QUrl url(spreadsheetOrigin + QStringLiteral("/spreadsheets/d/") + sheetID + QStringLiteral("/gviz/tq"));
    if (!url.isValid())
        return std::nullopt;
    // The tab name is percent-encoded on its own, so an "&" or "=" in it stays inside the sheet
    // parameter.
    url.setQuery(QStringLiteral("tqx=out:csv&sheet=") + QString::fromLatin1(QUrl::toPercentEncoding(sheetName)));
    return url;
}

namespace CSV {

QList<QStringList> parse(const QString &text)
{
    // A character-by-character state machine: quoted tracks whether a quote is open, field
    // collects the current cell and row collects the finished cells.
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c != u'"') {
                field.append(c);
                continue;
            }
            // Inside quotes, two quotes in a row give one literal quote and skip the second; a
            // lone quote closes the quoted part.
            if (i + 1 < size && text[i + 1] == u'"') {
                field.append(c);
                ++i;
                continue;
            }
            quoted = false;
            continue; // the next character is read unquoted
        }
        // For the text a,"b,c" followed by a newline and d, the comma inside quotes stays in the
        // field, giving the rows [a, b,c] and [d].
        if (c == u',') {
            row.append(field);
            field.clear();
        } else if (c == u'\n') {
            row.append(field);
            field.clear();
            rows.append(row);
            row.clear();
        } else if (c == u'\r') {
            // dropped wherever it stands
        } else if (c == u'"') {
            quoted = true;
        } else {
            field.append(c);
        }
    }
    // A last line without a newline still becomes a row, while a trailing newline leaves field and
    // row empty, so no empty row is added; empty text gives no rows.
    if (!field.isEmpty() || !row.isEmpty()) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

} // namespace CSV

} // namespace Lumio
