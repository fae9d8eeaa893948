/*
 * Loads one JSON object file into memory at construction and rewrites the whole object after each
 * change. load() fixes the store's state once: a missing file leaves it empty and writable, a file
 * that cannot be read makes it refuse to write and records a reason for the user, and a file that
 * is not a JSON object is renamed aside with a UTC stamp. value() reads only memory; setValue()
 * and remove() change memory, then save, then emit, so a failed save still leaves the change
 * visible.
 */
#include "Platform/JsonFileKeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include "Utils/JsonWriter.h"
#include "Platform/Clock.h"
#include "Platform/FileOps.h"
#include "Platform/PlatformLog.h"

namespace Lumio {

JsonFileKeyValueStore::JsonFileKeyValueStore(QString directory, const QString &suiteName, const Clock &clock,
                                             FileOps &fileOps, QObject *parent)
    : KeyValueStore(parent),
      m_directory(std::move(directory)),
      m_filePath(QDir(m_directory).filePath(suiteName + QStringLiteral(".json"))),
      m_fileOps(fileOps)
{
    load(clock);
}

void JsonFileKeyValueStore::load(const Clock &clock)
{
    // A dangling link is no missing file: its target may come back (a
    // folder not mounted yet), and writing through it would fail every time.
    const QFileInfo found(m_filePath);
    if (!found.exists() && !found.isSymLink())
        return;
    // Settings are a few kilobytes; a FIFO, a device or a huge file in their
    // place is unreadable, and left alone.
    constexpr qint64 maxBytes = 4 << 20;
    const auto read = m_fileOps.readFile(m_filePath, maxBytes);
    if (!read) {
        qCWarning(lcPlatform) << "settings file cannot be read, not writing over it:" << read.error().detail;
        // From here on save() returns an error, so the file found here is never replaced.
        m_writable = false;
        m_unreadableReason = found.isSymLink() && !found.exists()
            ? QStringLiteral("“%1” adalah tautan ke %2, yang tidak ada.").arg(found.fileName(), found.symLinkTarget())
            : read.error().message;
        return;
    }
    const QByteArray &data = *read;

    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    // Valid JSON that is an array or a plain value counts as broken too, since the store needs an
    // object.
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        m_values = document.object();
        return;
    }

    const QFileInfo info(m_filePath);
    // Hyphens stand in for the colons of the time, so the backup name carries no colons.
    const QString stamp = clock.now().toUTC().toString(QStringLiteral("yyyy-MM-ddTHH-mm-ssZ"));
    const QString backup = info.dir().filePath(
        QStringLiteral("%1.corrupt-%2.json").arg(info.completeBaseName(), stamp));
    // If the move fails, the broken file stays but m_writable stays true, so the first save
    // overwrites it.
    const auto moved = m_fileOps.renameNoReplace(m_filePath, backup);
    if (moved) {
        m_setAsideCopy = backup;
        qCWarning(lcPlatform) << "unreadable settings file moved aside to" << backup;
    } else {
        qCWarning(lcPlatform) << "unreadable settings file could not be moved aside:" << moved.error().detail;
    }
}

std::optional<QJsonValue> JsonFileKeyValueStore::value(const QString &key) const
{
    const auto found = m_values.constFind(key);
    if (found == m_values.constEnd())
        return std::nullopt;
    return found.value();
}

Result<void> JsonFileKeyValueStore::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isUndefined())
        return remove(key);
    m_values.insert(key, value);
    auto saved = save();
    emit valueChanged(key);
    return saved;
}

Result<void> JsonFileKeyValueStore::remove(const QString &key)
{
    m_values.remove(key);
    auto saved = save();
    emit valueChanged(key);
    return saved;
}

Result<void> JsonFileKeyValueStore::save()
{
    if (!m_writable)
        return makeError(ErrorCode::Io,
                         QStringLiteral("Pengaturan tidak dapat disimpan karena file pengaturan yang ada tidak dapat dibaca."),
                         QStringLiteral("existing settings file unreadable"));
    // The folder is made again on each save, owner-only, in case it did not exist yet or was
    // removed after loading.
    if (auto made = m_fileOps.makePath(m_directory, FileOps::ownerOnlyFolder()); !made)
        return made;
    return m_fileOps.writeAtomically(m_filePath, JsonWriter::write(m_values), FileKind::settings);
}

} // namespace Lumio
