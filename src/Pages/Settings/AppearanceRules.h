#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "Theme/GlassMode.h"

namespace Lumio {

// The appearance card (light, dark or the desktop's choice; the glass
// look) and the project-category card. Pure.
namespace AppearanceRules {

struct Segment
{
    QString value; // the stored text
    QString label;
};
QList<Segment> appearanceSegments();
QList<Segment> glassSegments();
// The segment a stored text selects: only an exact value does; an unknown
// text selects none and is kept until the user picks one.
std::optional<qsizetype> selectedSegment(const QList<Segment> &segments, const std::optional<QString> &stored);
// "material" and "solid" as such, anything else the automatic mode.
GlassMode glassModeOf(const std::optional<QString> &stored);
QString glassExplanation(GlassMode mode);
QString appearanceCaption();
QString glassCaption();

// --- project categories -------------------------------------------------------
struct Chip
{
    QString text;
    bool removable = false; // a custom category
    friend bool operator==(const Chip &, const Chip &) = default;
};
QList<Chip> chips(const QStringList &categories, const QStringList &customProjects);
// "Tambah" needs more than spaces and tabs.
bool canAdd(const QString &typed);

} // namespace AppearanceRules

} // namespace Lumio
