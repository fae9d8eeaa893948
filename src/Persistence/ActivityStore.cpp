#include "Persistence/ActivityStore.h"

#include <cfloat>
#include <cmath>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "Utils/JsonReader.h"
#include "Utils/JsonView.h"
#include "Utils/JsonWriter.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"

namespace Lumio {

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 currentSchemaVersion = 1;
// Ten thousand records of long screen text take a few hundred megabytes.
constexpr qint64 maxFileBytes = qint64(2) << 30;

// Record files are a few levels deep; anything deeper is left to the tree
// reader, which knows the exact limit.
constexpr std::size_t simdjsonDepth = 64;

template<typename Value>
std::optional<qint64> integerValue(const Value &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 number = value.toInteger(0);
    if (number == 0 && value.toInteger(1) != 0)
        return std::nullopt;
    return number;
}

// False when the document holds a number that simdjson and the tree reader
// may read differently: a fraction or exponent that comes out as zero or
// below the normal doubles (the tree reader refuses one that underflows).
bool readsAlike(const simdjson::dom::element &element)
{
    using Type = simdjson::dom::element_type;
    switch (element.type()) {
    case Type::DOUBLE: {
        double number = 0;
        return element.get_double().get(number) == simdjson::SUCCESS && std::fabs(number) >= DBL_MIN;
    }
    case Type::ARRAY: {
        simdjson::dom::array array;
        if (element.get_array().get(array) != simdjson::SUCCESS)
            return false;
        for (const simdjson::dom::element child : array) {
            if (!readsAlike(child))
                return false;
        }
        return true;
    }
    case Type::OBJECT: {
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS)
            return false;
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!readsAlike(it.value()))
                return false;
        }
        return true;
    }
    default:
        return true;
    }
}

// The records of an envelope; Value reads like a JsonNode.
template<typename Value>
Result<QList<ActivityRecord>, ActivityStoreError> readEnvelope(const Value &envelope, Moment now)
{
    // Refuse a newer format before judging the rest: its records may well
    // look broken to this version.
    const auto &versionValue = envelope.value("schemaVersion"_L1);
    const auto version = integerValue(versionValue);
    if (version && *version > currentSchemaVersion)
        return ActivityStoreError::newerSchema(*version);

    if (!envelope.isObject())
        return ActivityStoreError::corrupted(std::nullopt);
    const auto &records = envelope.value("records"_L1);
    if (!version || !records.isArray())
        return ActivityStoreError::corrupted(std::nullopt);
    const auto &array = records.elements();
    QList<ActivityRecord> list;
    list.reserve(qsizetype(array.size()));
    for (const auto &entry : array) {
        auto record = ActivityRecord::fromJson(entry, now);
        if (!record)
            return ActivityStoreError::corrupted(std::nullopt);
        list.append(std::move(record).value());
    }
    return list;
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
    auto read = FileOps::readRegularFile(path, maxFileBytes, FileOps::Links::follow,
                                         qsizetype(simdjson::SIMDJSON_PADDING));
    if (!read)
        return ActivityStoreError::readFailed(
            makeError(ErrorCode::Io, u"File data aktivitas tidak dapat dibaca."_s, read.error().detail));
    QByteArray &data = *read;
    const qsizetype length = data.size();
    data.resize(length + qsizetype(simdjson::SIMDJSON_PADDING), '\0'); // within the room read left

    auto records = decodePadded(QByteArrayView(data.constData(), length), Moment::fromDateTime(m_clock.now()));
    if (records || records.error().kind() != ActivityStoreError::Kind::corrupted)
        return records;
    return ActivityStoreError::corrupted(moveAsideCorruptFile());
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::decode(QByteArrayView data, Moment now)
{
    // simdjson reads a little past the end of the text.
    const simdjson::padded_string padded(data.data(), std::size_t(data.size()));
    return decodePadded(QByteArrayView(padded.data(), qsizetype(padded.size())), now);
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::decodePadded(QByteArrayView data, Moment now)
{
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.allocate(std::size_t(data.size()), simdjsonDepth) == simdjson::SUCCESS
        && parser.parse(data.data(), std::size_t(data.size()), false).get(root) == simdjson::SUCCESS
        && readsAlike(root))
        return readEnvelope(JsonView(root), now);
    // What simdjson refuses (broken files, integers beyond 64 bits) or may
    // read otherwise is judged by the tree reader, which sets the rules.
    return decodeTree(data, now);
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::decodeTree(QByteArrayView data, Moment now)
{
    const auto document = JsonReader::parseTree(data);
    if (!document) {
        // Not JSON at all: no version to refuse.
        return ActivityStoreError::corrupted(std::nullopt);
    }
    return readEnvelope(*document, now);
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
