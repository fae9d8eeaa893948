/*
 * Supplies the appearance card's segment lists and captions, maps stored setting texts onto
 * segments and glass modes, and derives the project-category chips, each from its arguments alone
 * with no shared state.
 */
#include "Pages/Settings/AppearanceRules.h"

#include <algorithm>

namespace Lumio::AppearanceRules {

QList<Segment> appearanceSegments()
{
    return {{QStringLiteral("system"), QStringLiteral("Ikuti sistem")},
            {QStringLiteral("light"), QStringLiteral("Terang")},
            {QStringLiteral("dark"), QStringLiteral("Gelap")}};
}

QList<Segment> glassSegments()
{
    return {{QStringLiteral("auto"), QStringLiteral("Otomatis")},
            {QStringLiteral("material"), QStringLiteral("Kaca buram")},
            {QStringLiteral("solid"), QStringLiteral("Solid")}};
}

std::optional<qsizetype> selectedSegment(const QList<Segment> &segments, const std::optional<QString> &stored)
{
    // No stored value selects nothing.
    if (!stored)
        return std::nullopt;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        // The match is exact and case-sensitive, and the first match wins: "Dark" selects no
        // segment.
        if (segments.at(i).value == *stored)
            return i;
    }
    return std::nullopt;
}

GlassMode glassModeOf(const std::optional<QString> &stored)
{
    // An absent value compares unequal here and falls through to the automatic mode.
    if (stored == u"material")
        return GlassMode::material;
    if (stored == u"solid")
        return GlassMode::solid;
    return GlassMode::automatic;
}

QString glassExplanation(GlassMode mode)
{
    switch (mode) {
    case GlassMode::automatic:
        return QStringLiteral("Efek kaca bawaan aplikasi; di desktop ini tampil sebagai kaca buram.");
    case GlassMode::material:
        return QStringLiteral("Kaca buram yang sama di semua desktop.");
    case GlassMode::solid:
        return QStringLiteral("Tanpa transparansi (paling mudah dibaca, paling ringan).");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QString appearanceCaption()
{
    return QStringLiteral("Ikuti sistem mengikuti Terang/Gelap di pengaturan desktop; Terang dan Gelap memaksa tampilan "
                          "itu di seluruh aplikasi.");
}

QString glassCaption()
{
    return QStringLiteral("Ingin tanpa transparansi sama sekali? Pilih Solid; pilihan ini berlaku di seluruh aplikasi.");
}

QList<Chip> chips(const QStringList &categories, const QStringList &customProjects)
{
    QList<Chip> out;
    out.reserve(categories.size());
    for (const QString &category : categories)
        out.append({category, customProjects.contains(category)});
    return out;
}

bool canAdd(const QString &typed)
{
    // all_of is true on an empty range, so "" and " \t" both give false while " a" gives true.
    return !std::all_of(typed.cbegin(), typed.cend(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

} // namespace Lumio::AppearanceRules
