/*
 * Turns a RenameError into the Indonesian text the user reads, filling in payload for the kinds
 * that carry one.
 */
#include "Renaming/RenameError.h"

namespace Lumio {

QString RenameError::message() const
{
    // destinationExists, failed and duplicateTitle put payload at %1; the other kinds ignore it.
    switch (kind) {
    case Kind::destinationExists:
        return QStringLiteral("Sudah ada file bernama \u201C%1\u201D. Tidak ada file yang ditimpa.").arg(payload);
    case Kind::failed:
        return QStringLiteral("Gagal mengganti nama: %1").arg(payload);
    case Kind::duplicateTitle:
        return QStringLiteral("Nama aktivitas ini sudah dipakai \u201C%1\u201D di bulan yang sama. Gunakan nama lain.")
            .arg(payload);
    case Kind::emptyTitle:
        return QStringLiteral("Nama aktivitas belum diisi.");
    case Kind::dateRequired:
        return QStringLiteral("Konfirmasi tanggal aktivitas terlebih dahulu.");
    case Kind::sourceMissing:
        return QStringLiteral("File screenshot tidak ditemukan. Pindai ulang folder.");
    case Kind::permissionDenied:
        return QStringLiteral("Aplikasi tidak memiliki izin mengubah file di folder ini. Di pengelola file, klik "
                              "kanan folder \u203A Properti \u203A Izin, lalu beri izin membuat dan menghapus file.");
    }
    // Reached only for a value outside the listed kinds, which gets an empty message.
    return {};
}

} // namespace Lumio
