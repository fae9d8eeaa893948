/*
 * Builds ZIP archives of stored, uncompressed entries. beginEntry checks a name and the format
 * limits, records an Entry (CRC, size, offset and time stamp) and returns its local header.
 * centralDirectory turns the recorded entries into the central directory and end record. add() and
 * finish() collect everything into m_buffer. write() runs the same checks on a separate writer
 * before streaming any bytes, and writeFile() wraps write() in the atomic save of FileOps.
 * m_length must grow by exactly the bytes each entry emits, or the offsets recorded in the
 * directory point to the wrong place.
 */
#include "LocalLog/ZipWriter.h"

#include <limits>

#include <QFileInfo>
#include <QIODevice>
#include <QtEndian>

#include "LocalLog/CRC32.h"

namespace Lumio {

namespace {

constexpr quint32 LocalHeaderSignature = 0x04034B50;
constexpr quint32 CentralHeaderSignature = 0x02014B50;
constexpr quint32 EndRecordSignature = 0x06054B50;
// Version 2.0 is written as both the version needed to extract and the low byte of MadeBy.
constexpr quint16 Version = 20;
// Made by: Unix host, format version 2.0. On an MS-DOS host, Info-ZIP's unzip
// reads the names as code page 437 despite the UTF-8 flag, and a Unix host
// needs a file mode, or files come out with none.
constexpr quint16 MadeBy = 0x0300 | Version;
// The Unix permission bits 0644 of a regular file, placed in the high 16 bits of the external
// attributes, where Unix hosts read them.
constexpr quint32 RegularFileMode = 0100644U << 16;
// General-purpose flag bit 11 marks the names as UTF-8.
constexpr quint16 Utf8NamesFlag = 0x0800;
constexpr quint16 Stored = 0;
constexpr qsizetype LocalHeaderSize = 30;
constexpr qsizetype CentralHeaderSize = 46;
constexpr qsizetype EndRecordSize = 22;
// The largest value the format's 32-bit size and offset fields can hold.
constexpr quint64 Max32 = std::numeric_limits<quint32>::max();

void put16(QByteArray &out, quint16 value)
{
    char bytes[2];
    // ZIP stores every multi-byte field in little-endian order.
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void put32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

// MS-DOS stamps count local time from 1980 to 2107 in two-second steps;
// times outside that range are pinned to its ends.
void dosStamp(const QDateTime &modified, quint16 &time, quint16 &date)
{
    time = 0;
    // The default is 1 January 1980 at 00:00: (0 << 9) | (1 << 5) | 1 = 0x0021, with time 0.
    date = 0x0021;
    if (!modified.isValid())
        return;
    const QDateTime local = modified.toLocalTime();
    QDate day = local.date();
    QTime clock = local.time();
    // Dates before 1980 keep that default.
    if (day.year() < 1980)
        return;
    if (day.year() > 2107) {
        day = QDate(2107, 12, 31);
        clock = QTime(23, 59, 58);
    }
    // 15 March 2024 gives (44 << 9) | (3 << 5) | 15 = 22639. 13:45:31 gives (13 << 11) | (45 << 5)
    // | 15 = 28079, because odd seconds round down.
    date = static_cast<quint16>(((day.year() - 1980) << 9) | (day.month() << 5) | day.day());
    time = static_cast<quint16>((clock.hour() << 11) | (clock.minute() << 5) | (clock.second() / 2));
}

bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\') || name.contains(QChar(0)))
        return false;
    // Only a whole ".." component is refused: "a/../b" fails, but "a..b" passes.
    const auto parts = QStringView(name).split(u'/');
    for (const QStringView part : parts) {
        if (part == u"..")
            return false;
    }
    return true;
}

Error tooLarge(const QString &detail)
{
    return makeError(ErrorCode::InvalidInput, QStringLiteral("Arsip terlalu besar untuk format ZIP."), detail);
}

Result<void> writeAll(QIODevice &device, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    // A negative result reports the device's error string, and a partial write reports a short
    // write.
    const qint64 written = device.write(bytes.data(), bytes.size());
    if (written != bytes.size())
        return makeError(ErrorCode::Io, QStringLiteral("Arsip tidak dapat ditulis."),
                         written < 0 ? device.errorString() : QStringLiteral("short write"));
    return {};
}

} // namespace

Result<QByteArray> ZipWriter::beginEntry(const QString &name, QByteArrayView data, const QDateTime &modified)
{
    // Writing after finish() is a programming error, not a result.
    Q_ASSERT(!m_finished);
    const QByteArray nameBytes = name.toUtf8();
    // Duplicates are compared as UTF-8 bytes, the same form the archive stores.
    if (!isSafeName(name) || m_names.contains(nameBytes))
        return makeError(ErrorCode::InvalidInput,
                         QStringLiteral("Nama “%1” tidak dapat dipakai di dalam arsip.").arg(name),
                         QStringLiteral("bad or duplicate entry name"));
    if (nameBytes.size() > MaxNameBytes)
        return tooLarge(QStringLiteral("entry name of %1 bytes").arg(nameBytes.size()));
    // The end record counts entries in 16 bits, so at most 65,535 entries pass.
    if (m_entries.size() >= MaxEntries)
        return tooLarge(QStringLiteral("more than %1 entries").arg(MaxEntries));
    if (quint64(data.size()) > Max32)
        return tooLarge(QStringLiteral("entry of %1 bytes").arg(data.size()));
    // This entry's offset must fit 32 bits. An entry can still end past 4 GiB, and
    // centralDirectory() catches that when it checks m_length as the directory's offset.
    if (m_length > Max32)
        return tooLarge(QStringLiteral("entry offset %1").arg(m_length));

    Entry entry;
    entry.name = nameBytes;
    // The CRC is taken over the data as stored. Without compression, the compressed size equals
    // the size.
    entry.crc = CRC32::checksum(data);
    entry.size = static_cast<quint32>(data.size());
    entry.offset = static_cast<quint32>(m_length);
    dosStamp(modified, entry.time, entry.date);

    QByteArray header;
    header.reserve(LocalHeaderSize + nameBytes.size());
    put32(header, LocalHeaderSignature);
    put16(header, Version);
    // No data-descriptor flag is set, so the CRC and sizes must be known here, before the data.
    put16(header, Utf8NamesFlag);
    put16(header, Stored);
    put16(header, entry.time);
    put16(header, entry.date);
    put32(header, entry.crc);
    put32(header, entry.size); // compressed size
    put32(header, entry.size);
    put16(header, static_cast<quint16>(nameBytes.size()));
    put16(header, 0); // extra field
    header.append(nameBytes);

    // Grows by exactly the header plus the data, which add() and write() emit in that order. The
    // name is recorded only after every check passes, so a refused entry leaves the writer
    // unchanged.
    m_length += quint64(header.size()) + quint64(data.size());
    m_names.insert(nameBytes);
    m_entries.append(std::move(entry));
    return header;
}

Result<QByteArray> ZipWriter::centralDirectory() const
{
    // m_length is where the directory will start, so it must fit the end record's 32-bit offset.
    if (m_length > Max32)
        return tooLarge(QStringLiteral("central directory offset %1").arg(m_length));
    QByteArray out;
    // The exact size of the directory and end record, for one allocation.
    qsizetype expected = EndRecordSize;
    for (const Entry &entry : m_entries)
        expected += CentralHeaderSize + entry.name.size();
    out.reserve(expected);
    for (const Entry &entry : m_entries) {
        put32(out, CentralHeaderSignature);
        put16(out, MadeBy);
        put16(out, Version); // needed to extract
        put16(out, Utf8NamesFlag);
        put16(out, Stored);
        put16(out, entry.time);
        put16(out, entry.date);
        put32(out, entry.crc);
        put32(out, entry.size);
        put32(out, entry.size);
        put16(out, static_cast<quint16>(entry.name.size()));
        put16(out, 0); // extra field
        put16(out, 0); // comment
        put16(out, 0); // disk number start
        put16(out, 0); // internal attributes
        put32(out, RegularFileMode); // external attributes
        put32(out, entry.offset);
        out.append(entry.name);
    }
    // The directory size, without the end record.
    const quint64 size = quint64(out.size());
    if (size > Max32)
        return tooLarge(QStringLiteral("central directory of %1 bytes").arg(size));
    put32(out, EndRecordSignature);
    put16(out, 0); // this disk
    put16(out, 0); // disk of the central directory
    // Single-disk archive: the entries on this disk and the total are the same number.
    put16(out, static_cast<quint16>(m_entries.size()));
    put16(out, static_cast<quint16>(m_entries.size()));
    put32(out, static_cast<quint32>(size));
    put32(out, static_cast<quint32>(m_length));
    put16(out, 0); // comment
    return out;
}

Result<void> ZipWriter::add(const QString &name, const QByteArray &data, const QDateTime &modified)
{
    auto header = beginEntry(name, data, modified);
    if (!header)
        return header.error();
    m_buffer.append(header.value());
    m_buffer.append(data);
    return {};
}

Result<void> ZipWriter::add(const QString &name, const QString &content)
{
    return add(name, content.toUtf8());
}

Result<QByteArray> ZipWriter::finish()
{
    Q_ASSERT(!m_finished);
    // On failure the writer is not marked finished, and its buffer stays in place.
    auto tail = centralDirectory();
    if (!tail)
        return tail.error();
    m_finished = true;
    m_buffer.append(tail.value());
    // The buffer is moved out, so the writer holds nothing useful afterwards.
    return std::move(m_buffer);
}

Result<void> ZipWriter::write(QIODevice &device, const QList<File> &files)
{
    if (!device.isWritable())
        return makeError(ErrorCode::Io, QStringLiteral("Arsip tidak dapat ditulis."),
                         QStringLiteral("device not writable"));
    // Check everything first, so refused input writes nothing.
    ZipWriter plan;
    QList<QByteArray> headers;
    headers.reserve(files.size());
    for (const File &file : files) {
        auto header = plan.beginEntry(file.name, file.data, file.modified);
        if (!header)
            return header.error();
        headers.append(std::move(header.value()));
    }
    auto tail = plan.centralDirectory();
    if (!tail)
        return tail.error();

    // Writes each header and then its data, in the same order as planned, so the recorded offsets
    // hold.
    for (qsizetype n = 0; n < files.size(); ++n) {
        if (auto written = writeAll(device, headers.at(n)); !written)
            return written;
        if (auto written = writeAll(device, files.at(n).data); !written)
            return written;
    }
    return writeAll(device, tail.value());
}

Result<void> ZipWriter::writeFile(FileOps &fileOps, const QString &path, const QList<File> &files,
                                 FileKind kind)
{
    Result<void> streamed;
    // The callback returns false to make the atomic save give up, and the detailed result is kept
    // in streamed.
    auto saved = fileOps.streamAtomically(
        path,
        [&](QIODevice &device) {
            streamed = write(device, files);
            return bool(streamed);
        },
        kind);
    // A refused entry says why itself; a failing disk speaks through the save.
    if (!streamed && streamed.error().code != ErrorCode::Io)
        return streamed;
    if (!saved)
        return makeError(saved.error().code, QStringLiteral("Arsip “%1” tidak dapat ditulis.").arg(QFileInfo(path).fileName()),
                         saved.error().detail);
    return {};
}

} // namespace Lumio
