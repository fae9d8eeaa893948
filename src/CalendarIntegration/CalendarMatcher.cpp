/*
 * Scores each timed, titled agenda entry of a day as a name candidate. Screen text and titles are
 * reduced to sets of informative words. An entry under way at the screenshot time, with ten
 * minutes of slack, scores highest; otherwise shared words decide. Matches keep input order, and
 * the rest are dropped.
 */
#include "CalendarIntegration/CalendarMatcher.h"

#include <algorithm>

#include <QStringList>

#include "Recommendation/RecommendationEngine.h"
#include "Recommendation/ScoreOrder.h"
#include "Recommendation/TextNormalizer.h"

namespace Lumio::CalendarMatcher {

namespace {

bool isHorizontalSpace(QChar c)
{
    // Tab or any Unicode space separator; line breaks are neither, so they count as content.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool hasTitle(const QString &title)
{
    // A title of only blanks and tabs is treated as no title.
    return std::any_of(title.cbegin(), title.cend(), [](QChar c) { return !isHorizontalSpace(c); });
}

// "HH.mm" in local time, as the Indonesian locale writes a time of day.
QString clock(const QDateTime &date)
{
    return date.toLocalTime().toString(QStringLiteral("HH.mm"));
}

QSet<QString> wordsOf(const QString &text)
{
    // As a set, a repeated word counts once toward shared words.
    const QStringList tokens = TextNormalizer::informativeTokens(text);
    return QSet<QString>(tokens.cbegin(), tokens.cend());
}

bool duringMeeting(const CalendarEventInfo &event, const QDateTime &shot)
{
    // Inclusive at both ends: for 09:00–10:00, shots from 08:50 through 10:10 count.
    return event.start.addSecs(-windowSeconds) <= shot && event.end.addSecs(windowSeconds) >= shot;
}

} // namespace

QList<ActivityRecommendation> candidates(const QList<CalendarEventInfo> &events,
                                         const std::optional<QDateTime> &shotTime, const QString &ocrText,
                                         const QSet<ActivityEvidence> &evidence, NameStyle style)
{
    const QSet<QString> screenWords = wordsOf(ocrText);

    QList<const CalendarEventInfo *> eligible;
    for (const CalendarEventInfo &event : events) {
        if (!event.isAllDay && hasTitle(event.title))
            eligible.append(&event);
    }

    QSet<QString> atShotTime;
    // Without a valid shot time no entry is under way, so only title words can match.
    if (shotTime && shotTime->isValid()) {
        for (const CalendarEventInfo *event : std::as_const(eligible)) {
            if (duringMeeting(*event, *shotTime))
                atShotTime.insert(event->id);
        }
    }
    // Counted by id, so entries sharing an id count once.
    const qsizetype meetingCount = atShotTime.size();

    QList<ActivityRecommendation> out;
    for (const CalendarEventInfo *event : std::as_const(eligible)) {
        QStringList common = (screenWords & wordsOf(event->title)).values();
        // Sorted so the listed words follow ScoreOrder's order rather than the set's.
        std::sort(common.begin(), common.end(), ScoreOrder::scalarLess);

        ActivityRecommendation candidate;
        if (atShotTime.contains(event->id)) {
            candidate.matchedTerms.append(QStringLiteral("jam %1 dalam jadwal %2\u2013%3")
                                              .arg(clock(*shotTime), clock(event->start), clock(event->end)));
            if (meetingCount >= 2)
                candidate.matchedTerms.append(QStringLiteral("ada %1 meeting pada jam ini").arg(meetingCount));
            // Shared words lift a running meeting to 34; without them a lone meeting gets 27 and
            // one of several 24.
            candidate.score = !common.isEmpty() ? 34.0 : (meetingCount == 1 ? 27.0 : 24.0);
            candidate.lowConfidence = meetingCount >= 2 && common.isEmpty();
        } else if (common.size() >= 2) {
            // Not under way, two shared words give 26; one gives 22 only with meeting evidence,
            // else the entry is dropped.
            candidate.score = 26.0;
        } else if (common.size() == 1 && evidence.contains(ActivityEvidence::meeting)) {
            candidate.score = 22.0;
        } else {
            continue;
        }
        if (!common.isEmpty())
            candidate.matchedTerms.append(QStringLiteral("judul cocok: ") + common.join(QStringLiteral(", ")));

        candidate.id = QStringLiteral("calendar-") + event->id;
        candidate.title = RecommendationEngine::meetingActivityTitle(event->title, style);
        candidate.activityCategory = QStringLiteral("Koordinasi & Kolaborasi");
        candidate.source = RecommendationSource::calendar;
        out.append(std::move(candidate));
    }
    return out;
}

} // namespace Lumio::CalendarMatcher
