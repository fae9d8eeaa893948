#include "LocalLog/TaskCatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include "Utils/JsonFields.h"

namespace Lumio {

namespace {

const QRegularExpression &idRun()
{
    static const QRegularExpression pattern(QStringLiteral("[\\p{L}\\p{M}\\p{N}_-]*"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

// Characters as a reader counts them: a letter with its combining marks is one.
qsizetype characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

Error unreadable(const QString &detail)
{
    return makeError(ErrorCode::Corrupt, QStringLiteral("Katalog task tidak dapat dibaca."), detail);
}

// A key that may be missing or null; present, it must be a text.
bool readOptionalText(const QJsonObject &object, QStringView key, std::optional<QString> &out)
{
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
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(Z|[+-]\\d{2}:?\\d{2})$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.toUTC();
}

} // namespace

Result<PlanTask> PlanTask::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return unreadable(QStringLiteral("task is not an object"));
    const QJsonObject object = json.toObject();
    PlanTask task;
    const struct
    {
        QStringView key;
        QString *field;
    } required[] = {{u"task", &task.task}, {u"initiative", &task.initiative}, {u"epic", &task.epic}};
    for (const auto &[key, field] : required) {
        const QJsonValue value = object.value(key);
        if (!value.isString())
            return unreadable(key.toString() + QStringLiteral(" missing or not a text"));
        *field = value.toString();
    }
    if (!readOptionalText(object, u"squad", task.squad) || !readOptionalText(object, u"dod", task.dod)
        || !readOptionalText(object, u"pic", task.pic))
        return unreadable(QStringLiteral("squad, dod or pic is not a text"));
    return task;
}

Result<TaskCatalog> TaskCatalog::fromJson(const QByteArray &data)
{
    QString why;
    const std::optional<QJsonObject> parsed = JsonFields::objectFrom(data, &why);
    if (!parsed)
        return unreadable(why);
    const QJsonObject &object = *parsed;

    TaskCatalog catalog;
    if (!readOptionalText(object, u"source", catalog.source) || !readOptionalText(object, u"sheetID", catalog.sheetID)
        || !readOptionalText(object, u"sheetName", catalog.sheetName))
        return unreadable(QStringLiteral("source, sheetID or sheetName is not a text"));
    std::optional<QString> updatedAt;
    if (!readOptionalText(object, u"updatedAt", updatedAt))
        return unreadable(QStringLiteral("updatedAt is not a text"));
    if (updatedAt) {
        catalog.updatedAt = isoDate(*updatedAt);
        if (!catalog.updatedAt)
            return unreadable(QStringLiteral("updatedAt is not an ISO 8601 date: ") + *updatedAt);
    }

    const QJsonValue tasks = object.value(u"tasks");
    if (!tasks.isArray())
        return unreadable(QStringLiteral("tasks missing or not a list"));
    for (const QJsonValue &entry : tasks.toArray()) {
        auto task = PlanTask::fromJson(entry);
        if (!task)
            return unreadable(task.error().detail);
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
    const QRegularExpressionMatch whole = idRun().match(trimmed, 0, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
    if (whole.capturedLength(0) != trimmed.size() || characterCount(trimmed) < 20)
        return std::nullopt;
    return trimmed;
}

} // namespace Lumio
