#pragma once

#include <optional>

#include <QList>
#include <QRegularExpression>

#include "Models/ActivityRecord.h"
#include "Support/SampleRecords.h"

namespace Lumio::Test {

// The lists the save-loop helper writes: generation g has its own length and
// every record names its generation and place, so a reader can tell a whole
// list of one generation from anything else.
inline qsizetype recordCountOf(int generation)
{
    return 40 + (generation * 7) % 23;
}

inline QList<ActivityRecord> generationList(int generation)
{
    const QString screen = QStringLiteral("Senin 15 Maret / rapat \"tim\"\n").repeated(2000);
    QList<ActivityRecord> list;
    for (int i = 0; i < recordCountOf(generation); ++i) {
        ActivityRecord record = fullRecord(i);
        record.activityTitle = QStringLiteral("gen %1 #%2").arg(generation).arg(i);
        record.ocrText = screen;
        list.append(record);
    }
    return list;
}

// The generation of a whole list, or nothing when the list is not one.
inline std::optional<int> generationOf(const QList<ActivityRecord> &list)
{
    static const QRegularExpression pattern(QStringLiteral("^gen (\\d+) #(\\d+)$"));
    std::optional<int> generation;
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto match = pattern.match(list.at(i).activityTitle.value_or(QString()));
        if (!match.hasMatch() || match.captured(2).toLongLong() != i)
            return std::nullopt;
        const int g = match.captured(1).toInt();
        if (generation && *generation != g)
            return std::nullopt;
        generation = g;
    }
    if (!generation || recordCountOf(*generation) != list.size())
        return std::nullopt;
    return generation;
}

} // namespace Lumio::Test
