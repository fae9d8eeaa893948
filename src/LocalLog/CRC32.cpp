/*
 * Computes the table-driven CRC-32. buildTable runs the bitwise shift-and-xor eight times for each
 * byte value, and checksum then folds each input byte through that table.
 */
#include "LocalLog/CRC32.h"

namespace Lumio::CRC32 {

namespace {

std::array<quint32, 256> buildTable()
{
    std::array<quint32, 256> values{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1U) ? (0xEDB88320U ^ (c >> 1)) : (c >> 1);
        values[n] = c;
    }
    return values;
}

} // namespace

const std::array<quint32, 256> &table()
{
    static const std::array<quint32, 256> values = buildTable();
    return values;
}

quint32 checksum(QByteArrayView data)
{
    const std::array<quint32, 256> &t = table();
    quint32 c = 0xFFFFFFFFU;
    // The register's low byte, xored with the input byte, picks a table entry. The register then
    // shifts right 8 bits and is xored with that entry, doing one byte's eight bit-steps at once.
    for (const char byte : data)
        c = t[(c ^ static_cast<quint8>(byte)) & 0xFFU] ^ (c >> 8);
    return ~c;
}

} // namespace Lumio::CRC32
