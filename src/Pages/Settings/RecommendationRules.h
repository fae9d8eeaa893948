#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "Models/NameStyle.h"

namespace Lumio {

// The recommendation card: the name style, the learning from every month
// folder with its progress and result, and the on-device switch. Pure.
namespace RecommendationRules {

struct StyleOption
{
    NameStyle style;
    QString label;
};
QList<StyleOption> styleOptions();
QString patternsLine(qsizetype learnedPatterns);

// The learning button is offered while a dictionary is loaded, a master
// folder is set and no learning runs.
bool canLearn(bool engineLoaded, bool masterFolderSet, bool learning);
// "Membaca d/t screenshot…"; the bar runs to at least 1.
QString progressLine(qint64 done, qint64 total);
qint64 progressMaximum(qint64 total);

// Names learned by one press: what the month folders added (the pattern
// count before and after that step) plus what the renamed records of the
// list added afterwards, each counted once.
qint64 learnedCount(qsizetype patternsBefore, qsizetype patternsAfterFolders, qint64 learnedFromRecords);
QString learnMessage(qint64 learned);
QString learnCaption();

QString onDeviceTitle();
QString onDeviceCaption();

} // namespace RecommendationRules

} // namespace Lumio
