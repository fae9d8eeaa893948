/*
 * Turns a screenshot's positioned lines into a MeetingDateContext. detectApp names the meeting
 * application from keyword tables, a title-bar pattern or a count of control words. blocks groups
 * the lines, taken top to bottom, into column-aligned clusters. analyze keeps only blocks whose
 * joined text reads as meeting notes, and takes from each either its headline dates or, failing
 * that, its labelled dates. Dates found in other blocks only set ignoredOtherContent. The tables
 * and the pattern are built once on first use and then shared read-only.
 */
#include "OCR/MeetingLayoutAnalyzer.h"

#include <algorithm>

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include "OCR/ScreenshotTextDates.h"

namespace Lumio::MeetingLayoutAnalyzer {

namespace {

// One application and its phrases. detectApp compares them against lowered screen text, so an
// entry matches only if it is written in lowercase.
struct AppKeywords
{
    MeetingApp app;
    QStringList keywords;
};

// List order is priority order: detectApp returns the first application with any matching phrase.
// So a screen carrying phrases of two applications counts as the earlier one.
const QList<AppKeywords> &appKeywords()
{
    static const QList<AppKeywords> table = [] {
        // Turns each UTF-8 literal into a QString entry of the table.
        auto list = [](std::initializer_list<const char *> words) {
            QStringList result;
            for (const char *word : words)
                result.append(QString::fromUtf8(word));
            return result;
        };
        return QList<AppKeywords>{
            {MeetingApp::googleMeet,
             list({"google meet", "meet.google.com", "present now", "presentasikan sekarang", "leave call",
                   "tinggalkan panggilan", "take notes with gemini", "notes by gemini", "catatan oleh gemini",
                   "gemini is taking notes", "gemini sedang mencatat", "you are presenting", "anda sedang presentasi",
                   "meeting details", "detail rapat", "(presenting", "presenting, annotating", "(presentasi",
                   "recording and taking notes", "merekam dan mencatat", "taking notes", "is taking notes"})},
            {MeetingApp::zoom,
             list({"zoom meeting", "zoom workplace", "zoom.us", "end meeting", "leave meeting", "akhiri rapat",
                   "keluar dari rapat", "share screen", "stop share", "breakout rooms", "zoom webinar",
                   "you are screen sharing", "you are viewing", "sedang melihat layar", "talking:", "berbicara:",
                   "view options", "opsi tampilan"})},
            {MeetingApp::teams,
             list({"microsoft teams", "teams.microsoft", "teams meeting", "rapat teams", "meeting chat",
                   "obrolan rapat", "you're presenting", "take control", "ambil kendali", "is sharing content"})},
            {MeetingApp::webex, list({"webex", "cisco webex"})},
            {MeetingApp::other,
             list({"jitsi", "lark meeting", "feishu", "skype", "huddle", "whereby", "gotomeeting", "bluejeans",
                   "lifesize", "google hangouts", "discord"})},
        };
    }();
    return table;
}

// Control labels counted by detectApp. Each counts once if some stripped line equals it, starts
// with it plus a space, or ends with a space plus it.
const QStringList &controlWords()
{
    static const QStringList words{
        QStringLiteral("mute"),           QStringLiteral("unmute"),         QStringLiteral("bisukan"),
        QStringLiteral("raise hand"),     QStringLiteral("angkat tangan"),  QStringLiteral("is presenting"),
        QStringLiteral("sedang mempresentasikan"), QStringLiteral("recording"), QStringLiteral("merekam"),
        QStringLiteral("end call"),       QStringLiteral("akhiri panggilan"), QStringLiteral("participants"),
        QStringLiteral("peserta"),        QStringLiteral("turn on camera"), QStringLiteral("nyalakan kamera"),
        QStringLiteral("leave"),          QStringLiteral("keluar"),
    };
    return words;
}

// A clock at the line start (one or two digits, colon or dot, two digits, optional AM/PM), then a
// bar and a non-space, e.g. "10:42 AM | Weekly sync". It matches case-insensitively. qFatal stops
// the program at first use if the pattern does not compile.
const QRegularExpression &meetTitleBar()
{
    static const QRegularExpression pattern = [] {
        QRegularExpression p(QStringLiteral(R"(^\s*\d{1,2}[:.]\d{2}\s*(?:AM|PM)?\s*\|\s*\S)"),
                             QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        if (!p.isValid())
            qFatal("bad title bar pattern");
        return p;
    }();
    return pattern;
}

// Tab or any Unicode space separator. Line feeds are not counted, so stripping never removes a
// line break.
bool isHorizontalSpace(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

// Trims horizontal space at both ends only. A line of nothing but spaces becomes empty, which
// blocks uses to skip it.
QString stripHorizontal(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isHorizontalSpace(text.at(start)))
        ++start;
    while (end > start && isHorizontalSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Horizontally, the line must overlap the block by at least 30% of the narrower span, or start
// within 0.02 of its left edge. Vertically, its top may lie at most 3.5 line heights below the
// block bottom, and less than one height above it. Example: block 0.10...0.50 ending at y 0.30;
// line x 0.12, width 0.20, y 0.33, height 0.02. Overlap is 0.20 against 0.06 needed, and the gap
// is 0.03 against a 0.07 limit, so the line joins.
bool isCandidate(const Block &block, const RecognizedLine &line)
{
    const double right = line.x + line.width;
    const double overlap = std::min(block.maxX, right) - std::max(block.minX, line.x);
    const double narrower = std::min(block.maxX - block.minX, line.width);
    const bool aligned = overlap >= 0.3 * narrower || std::abs(block.minX - line.x) < 0.02;
    const double gap = line.y - block.maxY;
    // The 0.015 floor keeps lines of tiny height from having to touch the block to join it.
    const double limit = 3.5 * line.height > 0.015 ? 3.5 * line.height : 0.015;
    return aligned && gap <= limit && gap > -line.height;
}

// Joins the lines with line feeds in the order they joined, so the notes pattern and date search
// see them as consecutive rows.
QString blockText(const Block &block)
{
    QStringList texts;
    for (const RecognizedLine &line : block.lines)
        texts.append(line.text);
    return texts.join(QLatin1Char('\n'));
}

} // namespace

std::optional<MeetingApp> detectApp(const QList<RecognizedLine> &lines)
{
    QStringList lowered;
    for (const RecognizedLine &line : lines)
        lowered.append(line.text.toLower());
    // All lines are lowered and joined, so each phrase is searched in the whole screen text, not
    // line by line.
    const QString text = lowered.join(QLatin1Char('\n'));
    for (const AppKeywords &entry : appKeywords()) {
        for (const QString &keyword : entry.keywords) {
            if (text.contains(keyword))
                return entry.app;
        }
    }
    // Uses the unlowered text, since the pattern ignores case. Only lines whose top lies in the
    // top 8% and whose left edge lies in the left 20% of the image are tried.
    for (const RecognizedLine &line : lines) {
        if (line.y < 0.08 && line.x < 0.2 && meetTitleBar().match(line.text).hasMatch())
            return MeetingApp::googleMeet;
    }
    // Control words must fill a trimmed line or sit at its start or end, so a word in mid-sentence
    // does not count. Each word counts at most once, however many lines carry it.
    QStringList stripped;
    for (const QString &line : lowered)
        stripped.append(stripHorizontal(line));
    int present = 0;
    for (const QString &word : controlWords()) {
        const QString before = word + QLatin1Char(' ');
        const QString after = QLatin1Char(' ') + word;
        const bool found = std::any_of(stripped.cbegin(), stripped.cend(), [&](const QString &line) {
            return line == word || line.startsWith(before) || line.endsWith(after);
        });
        if (found)
            ++present;
    }
    // Two distinct words, e.g. "mute" and "participants", give other; one alone gives no
    // application.
    return present >= 2 ? std::optional(MeetingApp::other) : std::nullopt;
}

QList<Block> blocks(const QList<RecognizedLine> &lines)
{
    // A stable sort keeps lines of equal top in their input order.
    QList<RecognizedLine> sorted = lines;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const RecognizedLine &a, const RecognizedLine &b) { return a.y < b.y; });
    QList<Block> result;
    for (const RecognizedLine &line : sorted) {
        if (stripHorizontal(line.text).isEmpty())
            continue;
        // Among the blocks the line may join, the one reaching lowest wins, so the line extends
        // the block nearest above it.
        Block *best = nullptr;
        for (Block &block : result) {
            if (isCandidate(block, line) && (!best || block.maxY > best->maxY))
                best = &block;
        }
        if (!best) {
            result.append(Block{{line}, line.x, line.x + line.width, line.y + line.height});
            continue;
        }
        // The block's box grows to take in the line. No top edge is kept, because lines arrive top
        // down.
        best->lines.append(line);
        best->minX = std::min(best->minX, line.x);
        best->maxX = std::max(best->maxX, line.x + line.width);
        best->maxY = std::max(best->maxY, line.y + line.height);
    }
    return result;
}

QList<TextDateMatch> headlineDates(const QList<RecognizedLine> &lines)
{
    QList<double> heights;
    for (const RecognizedLine &line : lines) {
        if (line.height > 0)
            heights.append(line.height);
    }
    if (heights.isEmpty())
        return {};
    std::sort(heights.begin(), heights.end());
    // The median of the positive heights, the upper middle one for an even count: heights 0.01,
    // 0.02, 0.03, 0.04 give 0.03.
    const double reference = heights.at(heights.size() / 2);

    struct DateLine
    {
        double height;
        QList<TextDateMatch> dates;
    };
    QList<DateLine> dateLines;
    // Each line is searched with up to three preceding lines as context, in the list's order.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringList above;
        for (qsizetype j = std::max<qsizetype>(0, i - 3); j < i; ++j)
            above.append(lines.at(j).text);
        auto dates = ScreenshotDateExtractor::datesInText(lines.at(i).text, above);
        if (!dates.isEmpty())
            dateLines.append(DateLine{lines.at(i).height, std::move(dates)});
    }
    if (dateLines.isEmpty())
        return {};
    double top = 0;
    for (const DateLine &line : dateLines)
        top = std::max(top, line.height);
    // The tallest date line must stand at least 15% above the median, else the block has no
    // heading date.
    if (top < 1.15 * reference)
        return {};
    QList<TextDateMatch> headline;
    double tallestOther = -1;
    // Date lines within 5% of the tallest form the headline; the rest give the tallest other
    // height.
    for (const DateLine &line : dateLines) {
        if (line.height >= 0.95 * top)
            headline.append(line.dates);
        else
            tallestOther = std::max(tallestOther, line.height);
    }
    if (tallestOther >= 0 && top < 1.12 * tallestOther)
        return {};
    return headline;
}

MeetingDateContext analyze(const QList<RecognizedLine> &lines)
{
    MeetingDateContext context;
    context.app = detectApp(lines);
    QSet<TextDateMatch> seen;
    for (const Block &block : blocks(lines)) {
        const QString text = blockText(block);
        const QList<TextDateMatch> dates = ScreenshotDateExtractor::datesInText(text);
        QList<TextDateMatch> labelled;
        std::copy_if(dates.cbegin(), dates.cend(), std::back_inserter(labelled),
                     [](const TextDateMatch &date) { return date.isLabeled; });
        // A block reads as minutes when its text matches the notes signal and it has at least
        // three lines or a labelled date. A one- or two-line match without a label does not count.
        const bool minutes = ScreenshotDateExtractor::meetingNotesSignal().match(text).hasMatch()
                             && (block.lines.size() >= 3 || !labelled.isEmpty());
        if (!minutes) {
            if (!dates.isEmpty())
                context.ignoredOtherContent = true;
            continue;
        }
        // Headline dates come first and labelled dates are the fallback. Unlabelled dates that are
        // not headlines are never taken.
        QList<TextDateMatch> taken = headlineDates(block.lines);
        if (taken.isEmpty())
            taken = labelled;
        for (const TextDateMatch &date : taken) {
            // isLabeled is cleared, so one day found in several blocks, labelled or not, is kept
            // once, in first-seen order.
            const TextDateMatch meetingDate{date.year, date.month, date.day, false};
            if (!seen.contains(meetingDate)) {
                seen.insert(meetingDate);
                context.meetingDates.append(meetingDate);
            }
        }
    }
    return context;
}

} // namespace Lumio::MeetingLayoutAnalyzer
