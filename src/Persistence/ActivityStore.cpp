#include "Persistence/ActivityStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "Utils/JsonReader.h"
#include "Utils/JsonWriter.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"

namespace Lumio {

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 currentSchemaVersion = 1;
// Ten thousand records of long screen text take a few hundred megabytes.
constexpr qint64 maxFileBytes = qint64(2) << 30;

std::optional<qint64> integerValue(const JsonNode &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 number = value.toInteger(0);
    if (number == 0 && value.toInteger(1) != 0)
        return std::nullopt;
    return number;
}

} // namespace

ActivityStoreError ActivityStoreError::corrupted(std::optional<QUrl> backupURL)
{
    ActivityStoreError error;
    error.m_kind = Kind::corrupted;
    error.m_backupURL = std::move(backupURL);
    return error;
}

ActivityStoreError ActivityStoreError::newerSchema(qint64 found)
{
    ActivityStoreError error;
    error.m_kind = Kind::newerSchema;
    error.m_found = found;
    return error;
}

ActivityStoreError ActivityStoreError::readFailed(Error readError)
{
    ActivityStoreError error;
    error.m_kind = Kind::readFailed;
    error.m_readError = std::move(readError);
    return error;
}

QString ActivityStoreError::description() const
{
    switch (m_kind) {
    case Kind::corrupted:
        if (m_backupURL)
            return u"Data aktivitas tidak dapat dibaca. Salinan file lama disimpan di %1."_s.arg(
                m_backupURL->toLocalFile());
        return u"Data aktivitas tidak dapat dibaca."_s;
    case Kind::newerSchema:
        return u"Data dibuat oleh versi aplikasi yang lebih baru (skema %1). Perbarui aplikasi agar data tidak rusak."_s
            .arg(m_found);
    case Kind::readFailed:
        return m_readError.message;
    }
    return {};
}

bool ActivityStoreError::blocksSaving() const
{
    switch (m_kind) {
    case Kind::corrupted:
        return !m_backupURL.has_value();
    case Kind::newerSchema:
    case Kind::readFailed:
        return true;
    }
    return true;
}

Error ActivityStoreError::toError() const
{
    switch (m_kind) {
    case Kind::corrupted:
        return makeError(ErrorCode::Corrupt, description(),
                         m_backupURL ? u"record file moved aside"_s : u"record file could not be moved aside"_s);
    case Kind::newerSchema:
        return makeError(ErrorCode::NewerSchema, description(), u"schema %1"_s.arg(m_found));
    case Kind::readFailed:
        return m_readError;
    }
    return {};
}

ActivityStore::ActivityStore(QString directory, const Clock &clock, FileOps &fileOps)
    : m_directory(std::move(directory)), m_clock(clock), m_fileOps(fileOps)
{
}

QString ActivityStore::filePath() const
{
    return QDir(m_directory).filePath(u"activities.json"_s);
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::load() const
{
    const QString path = filePath();
    // A dangling link is no missing file: its target may come back, so it
    // is unreadable, and saving over it stays blocked.
    if (const QFileInfo info(path); !info.exists() && !info.isSymLink())
        return QList<ActivityRecord>{};

    // Read, never mapped: another program may cut the file short meanwhile.
    // Only a regular file is read, up to a bound no real record file reaches.
    const auto read = FileOps::readRegularFile(path, maxFileBytes);
    if (!read)
        return ActivityStoreError::readFailed(
            makeError(ErrorCode::Io, u"File data aktivitas tidak dapat dibaca."_s, read.error().detail));
    const QByteArrayView data = *read;

    auto records = decode(data, Moment::fromDateTime(m_clock.now()));
    if (records || records.error().kind() != ActivityStoreError::Kind::corrupted)
        return records;
    return ActivityStoreError::corrupted(moveAsideCorruptFile());
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::decode(QByteArrayView data, Moment now)
{
    const auto document = JsonReader::parseTree(data);
    static const JsonNode noEnvelope;
    const JsonNode &envelope = document ? *document : noEnvelope;

    // Refuse a newer format before judging the rest: its records may well
    // look broken to this version.
    if (document) {
        const auto version = integerValue(envelope.value("schemaVersion"_L1));
        if (version && *version > currentSchemaVersion)
            return ActivityStoreError::newerSchema(*version);
    }

    if (!document || !document->isObject())
        return ActivityStoreError::corrupted(std::nullopt);
    const JsonNode &records = envelope.value("records"_L1);
    if (!integerValue(envelope.value("schemaVersion"_L1)) || !records.isArray())
        return ActivityStoreError::corrupted(std::nullopt);
    const auto &array = records.elements();
    QList<ActivityRecord> list;
    list.reserve(qsizetype(array.size()));
    for (const JsonNode &entry : array) {
        auto record = ActivityRecord::fromJson(entry, now);
        if (!record)
            return ActivityStoreError::corrupted(std::nullopt);
        list.append(std::move(record).value());
    }
    return list;
}

bool ActivityStore::encode(const QList<ActivityRecord> &records, QIODevice &device)
{
    if (records.isEmpty()) {
        const QByteArray text =
            JsonWriter::write(QJsonObject{{u"schemaVersion"_s, currentSchemaVersion}, {u"records"_s, QJsonArray()}});
        return device.write(text) == text.size();
    }
    // Written record by record in JsonWriter's layout through one reused
    // buffer: the file can reach a hundred megabytes of screen text, and one
    // QJsonObject of the whole list would copy it several times over.
    constexpr qsizetype flushSize = 1 << 20;
    QByteArray out;
    out.reserve(2 * flushSize);
    const auto flush = [&] {
        const bool written = device.write(out) == out.size();
        out.resize(0);
        return written;
    };
    out.append("{\n  \"records\" : [\n");
    for (qsizetype n = 0; n < records.size(); ++n) {
        out.append(4, ' ');
        records.at(n).appendJson(out, 2);
        out.append(n + 1 < records.size() ? ",\n" : "\n");
        if (out.size() >= flushSize && !flush())
            return false;
    }
    out.append("  ],\n  \"schemaVersion\" : ");
    out.append(QByteArray::number(currentSchemaVersion));
    out.append("\n}\n");
    return flush();
}

QByteArray ActivityStore::encode(const QList<ActivityRecord> &records)
{
    QByteArray text;
    QBuffer buffer(&text);
    buffer.open(QIODevice::WriteOnly);
    const bool written = encode(records, buffer);
    Q_ASSERT(written);
    Q_UNUSED(written);
    return text;
}

Result<void> ActivityStore::save(const QList<ActivityRecord> &records) const
{
    if (auto made = ensureDirectory(); !made)
        return made;
    // The mode is set before the new file takes the old one's place.
    return m_fileOps.streamAtomically(
        filePath(), [&](QIODevice &file) { return encode(records, file); }, FileKind::personal);
}

Result<void> ActivityStore::ensureDirectory() const
{
    if (QFileInfo::exists(m_directory))
        return {};
    return m_fileOps.makePath(m_directory, FileOps::ownerOnlyFolder());
}

std::optional<QUrl> ActivityStore::moveAsideCorruptFile() const
{
    const QString stamp = m_clock.now().toUTC().toString(Qt::ISODate).replace(u':', u'-');
    const QString backup = QDir(m_directory).filePath(u"activities.corrupt-%1.json"_s.arg(stamp));
    if (!m_fileOps.renameNoReplace(filePath(), backup))
        return std::nullopt;
    return QUrl::fromLocalFile(backup);
}

} // namespace Lumio
