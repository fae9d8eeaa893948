#pragma once

#include <QList>
#include <QSet>
#include <QString>

namespace Lumio {

enum class SensitiveDataKind { phone };

QList<SensitiveDataKind> allSensitiveDataKinds();
QString sensitiveDataKindToString(SensitiveDataKind kind); // "phone"
QString sensitiveDataKindLabel(SensitiveDataKind kind);    // shown to the user: "nomor HP"
inline size_t qHash(SensitiveDataKind kind, size_t seed = 0)
{
    return ::qHash(int(kind), seed);
}

namespace SensitiveDataDetector {

// Personal data in screen text: an Indonesian mobile number (08..., 62 8...,
// +62 8..., with blanks, dots or hyphens between the digits).
QSet<SensitiveDataKind> detect(const QString &text);

} // namespace SensitiveDataDetector

} // namespace Lumio
