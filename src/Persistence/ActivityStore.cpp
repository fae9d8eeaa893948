#include "Persistence/ActivityStore.h"

#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include <simdjson.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "Models/ActivityRecordMembers.h"
#include "Utils/JsonReader.h"
#include "Utils/JsonWriter.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"

namespace Lumio {

namespace {

using namespace Qt::StringLiterals;
namespace ondemand = simdjson::ondemand;

constexpr qint64 currentSchemaVersion = 1;
// Ten thousand records of long screen text take a few hundred megabytes.
constexpr qint64 maxFileBytes = qint64(2) << 30;

// Values of a record nest a level or two; one nested deeper than this is
// left to the tree reader, whose depth limit counts from the file's start.
constexpr int quickNesting = 64;

std::optional<qint64> integerValue(const JsonNode &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const qint64 number = value.toInteger(0);
    if (number == 0 && value.toInteger(1) != 0)
        return std::nullopt;
    return number;
}

// The records of a parsed envelope.
Result<QList<ActivityRecord>, ActivityStoreError> readEnvelope(const JsonNode &envelope, Moment now)
{
    // Refuse a newer format before judging the rest: its records may well
    // look broken to this version.
    const auto version = integerValue(envelope.value("schemaVersion"_L1));
    if (version && *version > currentSchemaVersion)
        return ActivityStoreError::newerSchema(*version);

    if (!envelope.isObject())
        return ActivityStoreError::corrupted(std::nullopt);
    const JsonNode &records = envelope.value("records"_L1);
    if (!version || !records.isArray())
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

// --- the quick reader ---------------------------------------------------------
// simdjson's on-demand parser walks the file once, arrays and objects
// included. Its first pass checks strings and UTF-8, not structure: the walk
// reads every value, and steps past it, so each comma, colon and bracket is
// checked where it stands, and the text must end with the envelope. Every
// key, string and number is read by the tree reader's own
// rules, so each value reads as in the tree reader's read of the whole file,
// and the strings are decoded once, straight into the records. Screen texts
// are only checked, and kept as they stand in the file. Files it cannot take
// whole (a newer version, anything broken, odd or nested deeply) are left to
// the tree reader: the quick reader answers records or nothing.

// The key of a member as the tree reader reads it, decoded into spare when
// it holds escapes; false where the tree reader refuses it.
bool readKey(ondemand::field &member, std::string &spare, std::string_view &key, std::string_view expected = {})
{
    // The string is whole (the parser's first pass pairs every quote), so
    // its closing quote comes before the end of the text.
    const char *const start = member.key().raw();
    // The key the caller expects next, spelt plainly, needs no search for
    // its end; the padding after the text makes reading that far safe.
    if (!expected.empty() && std::memcmp(start, expected.data(), expected.size()) == 0
        && start[expected.size()] == '"') {
        key = std::string_view(start, expected.size());
        return true;
    }
    const char *p = start;
    while (*p != '"' && *p != '\\' && static_cast<unsigned char>(*p) >= 0x20)
        ++p;
    if (*p == '"') {
        key = std::string_view(start, std::size_t(p - start));
        return true;
    }
    if (*p != '\\')
        return false; // a raw control character
    // Escapes: on to the closing quote, and decoded by the tree reader's rules.
    while (*p != '"') {
        if (static_cast<unsigned char>(*p) < 0x20)
            return false;
        p += *p == '\\' ? 2 : 1;
    }
    auto decoded = JsonReader::readString(QByteArrayView(start - 1, p + 1));
    if (!decoded)
        return false;
    spare = decoded->toStdString();
    key = spare;
    return true;
}

// Hands each member of object to read(key, value), its key read by the tree
// reader's rules; false as soon as a member does not read or read says so.
// expected() names the key most likely next, if the caller knows it.
template<typename Read, typename Expected>
bool readMembers(ondemand::object &object, Read &&read, Expected &&expected)
{
    std::string spare;
    for (auto field : object) {
        ondemand::field member;
        std::string_view key;
        if (std::move(field).get(member) != simdjson::SUCCESS || !readKey(member, spare, key, expected())
            || !read(key, member.value()))
            return false;
    }
    return true;
}

template<typename Read>
bool readMembers(ondemand::object &object, Read &&read)
{
    return readMembers(object, std::forward<Read>(read), [] { return std::string_view(); });
}

// The key of a nested member as a QString. The few names nested values use
// are made once per thread, not once per record.
QString memberName(std::string_view key)
{
    constexpr std::size_t kept = 32;
    thread_local std::vector<std::pair<std::string, QString>> names;
    for (const auto &[name, text] : names) {
        if (name == key)
            return text;
    }
    QString text = QString::fromUtf8(key.data(), qsizetype(key.size()));
    if (names.size() < kept)
        names.emplace_back(std::string(key), text);
    return text;
}

// Decoded strings by their literal, shared by every record that holds the
// same text: period keys, categories, task names, suggestions and the like
// repeat from record to record. Within one load only: the literals are views
// into the file's bytes.
class RepeatedTexts
{
public:
    // The string literal's text, decoded by the tree reader's rules;
    // nothing where that reader refuses it.
    std::optional<QString> read(std::string_view literal)
    {
        const auto found = m_texts.find(literal);
        if (found != m_texts.end())
            return found->second;
        auto text = JsonReader::readString(QByteArrayView(literal.data(), qsizetype(literal.size())));
        if (text && literal.size() <= maxLiteral && m_texts.size() < maxTexts)
            m_texts.emplace(literal, *text);
        return text;
    }

private:
    // Long texts rarely repeat; a file of nothing but distinct texts fills
    // the table only this far.
    static constexpr std::size_t maxLiteral = 256;
    static constexpr std::size_t maxTexts = 4096;
    std::unordered_map<std::string_view, QString> m_texts;
};

// Steps past the string value whose text was read from its token. simdjson
// skips a value left unread once the walk moves on, and it skips a string
// followed by a colon as a key: on to its value and past whatever follows up
// to the next closing bracket, unchecked, so a broken text would read as
// another. Once past the string, the walk checks what follows it. Other
// scalars are skipped as the single token they are.
bool passString(ondemand::value &value)
{
    ondemand::raw_json_string raw;
    return value.get_raw_json_string().get(raw) == simdjson::SUCCESS;
}

// The value as the tree reader reads its text; nothing when it refuses it.
// Arrays and objects are walked here, each scalar and key read by the tree
// reader's rules; depth counts the arrays and objects around the value
// inside a member. Strings come from repeated when it is given.
std::optional<JsonNode> readValue(ondemand::value &value, RepeatedTexts *repeated = nullptr, int depth = 0)
{
    ondemand::json_type type{};
    if (value.type().get(type) != simdjson::SUCCESS)
        return std::nullopt;
    switch (type) {
    case ondemand::json_type::array: {
        ondemand::array array;
        if (depth >= quickNesting || value.get_array().get(array) != simdjson::SUCCESS)
            return std::nullopt;
        std::vector<JsonNode> elements;
        for (auto element : array) {
            ondemand::value item;
            if (element.get(item) != simdjson::SUCCESS)
                return std::nullopt;
            auto read = readValue(item, repeated, depth + 1);
            if (!read)
                return std::nullopt;
            elements.push_back(std::move(*read));
        }
        return JsonNode::array(std::move(elements));
    }
    case ondemand::json_type::object: {
        ondemand::object object;
        if (depth >= quickNesting || value.get_object().get(object) != simdjson::SUCCESS)
            return std::nullopt;
        JsonNode::Members members;
        const bool read = readMembers(object, [&](std::string_view key, ondemand::value &member) {
            auto node = readValue(member, repeated, depth + 1);
            if (node)
                members.emplace_back(memberName(key), std::move(*node));
            return node.has_value();
        });
        if (!read)
            return std::nullopt;
        return JsonNode::object(std::move(members));
    }
    case ondemand::json_type::string: {
        // Decoded once, straight from the file's bytes into the string the
        // record keeps.
        const std::string_view text = value.raw_json_token();
        auto string = repeated ? repeated->read(text)
                               : JsonReader::readString(QByteArrayView(text.data(), qsizetype(text.size())));
        if (!string || !passString(value))
            return std::nullopt;
        return JsonNode::string(std::move(*string));
    }
    default: {
        const std::string_view text = value.raw_json_token();
        return JsonReader::readScalar(QByteArrayView(text.data(), qsizetype(text.size())));
    }
    }
}

// The string value as the literal it is in source, checked as the tree
// reader reads it; nothing when that reader refuses it.
std::optional<LazyText> readLiteral(ondemand::value &value, const QByteArray &source)
{
    const std::string_view token = value.raw_json_token();
    // simdjson checked the UTF-8 of the whole file before the first value.
    const auto check = JsonReader::checkString(QByteArrayView(token.data(), qsizetype(token.size())), true);
    if (!check || !passString(value))
        return std::nullopt;
    return LazyText::literal(source, token.data() - source.constData(), check->length, check->asWritten);
}

std::optional<ActivityRecord> readRecord(ondemand::value &value, const QByteArray &source,
                                         ActivityRecordMembers &members, RepeatedTexts &repeated, Moment now)
{
    ondemand::object object;
    if (value.get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    members.clear();
    const bool read = readMembers(object, [&](std::string_view key, ondemand::value &member) {
        const int slot = members.slotOf(key);
        ondemand::json_type type{};
        if (slot >= 0 && members.keepsLiteral(slot) && member.type().get(type) == simdjson::SUCCESS
            && type == ondemand::json_type::string) {
            auto literal = readLiteral(member, source);
            if (literal)
                members.setLiteral(std::move(*literal));
            return literal.has_value();
        }
        auto node = readValue(member, slot >= 0 && members.repeats(slot) ? &repeated : nullptr);
        if (node && slot >= 0)
            members.set(slot, std::move(*node));
        return node.has_value();
    }, [&] { return members.expectedKey(); });
    if (!read)
        return std::nullopt;
    auto record = ActivityRecord::fromJson(members, now);
    if (!record)
        return std::nullopt;
    return std::move(record).value();
}

std::optional<QList<ActivityRecord>> readRecords(ondemand::value &value, const QByteArray &source, Moment now)
{
    ondemand::array array;
    if (value.get_array().get(array) != simdjson::SUCCESS)
        return std::nullopt;
    // Counted first, so the records are placed once, in memory of one piece.
    // The count skips over the records unchecked; one that fails leaves the
    // list unreadable to the walk, so the file is the tree reader's to judge.
    QList<ActivityRecord> list;
    std::size_t count = 0;
    if (array.count_elements().get(count) != simdjson::SUCCESS)
        return std::nullopt;
    if (count > 0) {
        list.reserve(qsizetype(count));
        FileOps::prepareLargeBuffer(reinterpret_cast<char *>(list.data()),
                                    qsizetype(count * sizeof(ActivityRecord)));
    }
    ActivityRecordMembers members;
    RepeatedTexts repeated;
    for (auto element : array) {
        ondemand::value entry;
        if (element.get(entry) != simdjson::SUCCESS)
            return std::nullopt;
        auto record = readRecord(entry, source, members, repeated, now);
        if (!record)
            return std::nullopt;
        list.append(std::move(*record));
    }
    return list;
}

// The records of the record file's text of length bytes in padded, followed
// by simdjson's padding. The records' screen texts stay in padded.
std::optional<QList<ActivityRecord>> readQuickly(const QByteArray &padded, qsizetype length, Moment now)
{
    // One parser a thread: its buffers grow to the largest file read and are
    // reused for the next.
    thread_local ondemand::parser parser;
    ondemand::document document;
    if (parser.iterate(padded.data(), std::size_t(length), std::size_t(padded.size())).get(document)
        != simdjson::SUCCESS)
        return std::nullopt;
    ondemand::object envelope;
    if (document.get_object().get(envelope) != simdjson::SUCCESS)
        return std::nullopt;
    std::optional<qint64> version;
    std::optional<QList<ActivityRecord>> records;
    const bool read = readMembers(envelope, [&](std::string_view key, ondemand::value &value) {
        if (key == "records") {
            records = readRecords(value, padded, now);
            return records.has_value();
        }
        const auto node = readValue(value);
        if (node && key == "schemaVersion")
            version = integerValue(*node);
        return node.has_value();
    });
    if (!read)
        return std::nullopt;
    // Anything after the envelope makes the file no JSON text.
    const char *rest = nullptr;
    if (document.current_location().get(rest) == simdjson::SUCCESS)
        return std::nullopt;
    if (!version || *version > currentSchemaVersion || !records)
        return std::nullopt;
    return records;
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

void ActivityStore::startLoading()
{
    if (m_pending.valid())
        return;
    try {
        m_pending = std::async(std::launch::async, [this] { return read(); });
    } catch (const std::system_error &) {
        // No thread to be had: load() reads the file itself.
    }
}

ActivityStore::Loaded ActivityStore::load() const
{
    if (m_pending.valid())
        return m_pending.get();
    return read();
}

ActivityStore::Loaded ActivityStore::read() const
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

    auto records = decodePadded(data, length, Moment::fromDateTime(m_clock.now()));
    if (records || records.error().kind() != ActivityStoreError::Kind::corrupted)
        return records;
    return ActivityStoreError::corrupted(moveAsideCorruptFile());
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::decode(QByteArrayView data, Moment now)
{
    // simdjson reads a little past the end of the text. A large copy is
    // readied as a read of the file is.
    const qsizetype padding = qsizetype(simdjson::SIMDJSON_PADDING);
    QByteArray padded;
    padded.reserve(data.size() + padding);
    FileOps::prepareLargeBuffer(padded.data(), padded.capacity());
    padded.append(data);
    padded.append(padding, '\0');
    return decodePadded(padded, data.size(), now);
}

Result<QList<ActivityRecord>, ActivityStoreError> ActivityStore::decodePadded(const QByteArray &padded,
                                                                             qsizetype length, Moment now)
{
    Q_ASSERT(padded.size() >= length + qsizetype(simdjson::SIMDJSON_PADDING));
    if (auto records = readQuickly(padded, length, now))
        return std::move(*records);
    return decodeTree(QByteArrayView(padded.constData(), length), now);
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
