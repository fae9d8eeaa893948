#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

namespace Lumio {

// Kinds of activity a screen can show, in their fixed order.
enum class ActivityEvidence { meeting, chat, document, presentation, design, video, spreadsheet, code, leave };

QString activityEvidenceToString(ActivityEvidence evidence);
std::optional<ActivityEvidence> activityEvidenceFromString(const QString &text);
const QList<ActivityEvidence> &allActivityEvidence();

struct EvidencePhrases
{
    QStringList strong; // one is enough
    QStringList weak;   // two are needed
};

// Phrases in normalised form that show the evidence on a screen.
const EvidencePhrases &evidencePhrases(ActivityEvidence evidence);

inline size_t qHash(ActivityEvidence evidence, size_t seed = 0) noexcept
{
    return ::qHash(int(evidence), seed);
}

} // namespace Lumio
