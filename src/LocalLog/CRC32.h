#pragma once

#include <array>

#include <QByteArrayView>
#include <QtGlobal>

namespace Lumio {

// The CRC-32 that ZIP prescribes (ISO-HDLC: reflected, polynomial 0xEDB88320,
// register preset to all ones, result complemented). Empty data gives 0.
namespace CRC32 {

// The 256 byte-wise values; built on first use, thread-safe, never changed.
const std::array<quint32, 256> &table();

quint32 checksum(QByteArrayView data);

} // namespace CRC32

} // namespace Lumio
