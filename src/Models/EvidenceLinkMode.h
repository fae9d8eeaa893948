#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// Where the activity log's evidence links point: files on Google Drive
// ("Google Drive (Sheets & Excel)") or files on this computer ("File di
// komputer ini (Excel saja)"). Stored as its text.
enum class EvidenceLinkMode { drive, local };

inline QString evidenceLinkModeToString(EvidenceLinkMode mode)
{
    return mode == EvidenceLinkMode::drive ? QStringLiteral("drive") : QStringLiteral("local");
}

inline std::optional<EvidenceLinkMode> evidenceLinkModeFromString(const QString &text)
{
    if (text == u"drive")
        return EvidenceLinkMode::drive;
    if (text == u"local")
        return EvidenceLinkMode::local;
    return std::nullopt;
}

} // namespace Lumio
