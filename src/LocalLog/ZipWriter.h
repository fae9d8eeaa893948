#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QFileDevice>
#include <QList>
#include <QSet>
#include <QString>

#include "Utils/Result.h"
#include "Platform/FileOps.h"

class QIODevice;

namespace Lumio {

// Writes ZIP archives whose entries are stored uncompressed, with UTF-8 names
// and CRC-32 checksums; no ZIP64, no extra fields, no data descriptors. The
// same entries always give the same bytes.
//
// Two ways to use it: add() entries one by one and take the archive from
// finish() (the workbook package), or hand a whole list of files to write()
// or writeFile(), which stream the archive without building it in memory
// (the diagnostics export).
class ZipWriter
{
public:
    // One stored entry, as the central directory will describe it.
    struct Entry
    {
        QByteArray name; // UTF-8
        quint32 crc = 0;
        quint32 size = 0;
        quint32 offset = 0; // of the entry's local header
        quint16 time = 0;   // MS-DOS time and date
        quint16 date = 0x0021;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // One file of a whole-archive write.
    struct File
    {
        QString name;
        QByteArray data;
        QDateTime modified; // stored as local time; invalid gives 1 January 1980, 00:00
    };

    static constexpr qsizetype MaxEntries = 0xFFFF;
    static constexpr qsizetype MaxNameBytes = 0xFFFF;

    // Appends an entry. Names are relative paths with "/" between folders;
    // empty, absolute, duplicate names and names with "..", "\" or NUL are
    // refused, as is anything past the format's 32-bit sizes and offsets or
    // its 65,535 entries.
    Result<void> add(const QString &name, const QByteArray &data, const QDateTime &modified = {});
    // Appends the UTF-8 bytes of content (no byte-order mark).
    Result<void> add(const QString &name, const QString &content);

    // Appends the central directory and returns the whole archive. The writer
    // is spent afterwards.
    Result<QByteArray> finish();

    const QList<Entry> &entries() const { return m_entries; }

    // Streams the archive of files to an open, writable device. Every name and
    // limit is checked before the first byte goes out.
    static Result<void> write(QIODevice &device, const QList<File> &files);

    // Writes the archive to path atomically through fileOps: a temporary
    // file beside it is renamed into place only when complete. On failure
    // the old file, if any, stays and nothing new is left behind.
    static Result<void> writeFile(FileOps &fileOps, const QString &path, const QList<File> &files,
                                  FileKind kind);

private:
    // Checks and records an entry; returns its local header (name included).
    Result<QByteArray> beginEntry(const QString &name, QByteArrayView data, const QDateTime &modified);
    // The central directory and the end record for the entries so far.
    Result<QByteArray> centralDirectory() const;

    QList<Entry> m_entries;
    QSet<QByteArray> m_names;
    quint64 m_length = 0; // bytes of local headers and data so far
    QByteArray m_buffer;
    bool m_finished = false;
};

} // namespace Lumio
