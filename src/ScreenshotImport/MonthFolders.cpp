/*
 * Recognises month folders beneath a master folder and picks or creates the folder for a month.
 * month checks a name against folderPattern, then checks the number and any month word. subfolders
 * keeps the real directories that month accepts, and folders, ensureFolder and availablePeriods
 * build on that list.
 */
#include "ScreenshotImport/MonthFolders.h"

#include <algorithm>
#include <array>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include "Platform/FileOps.h"

namespace Lumio::MonthFolders {

namespace {

const QRegularExpression &folderPattern()
{
    // The pattern is built once, on first use. An invalid pattern stops the program through
    // qFatal, and optimize compiles it up front.
    static const QRegularExpression pattern = [] {
        // An optional leading zero, one or two digits, a separator, then an optional ASCII word:
        // "009.x" captures "09", and "9" alone, with no separator, does not match.
        QRegularExpression re(QStringLiteral(R"(^0?(\d{1,2})\s*[.\-_ ]\s*([A-Za-z]+)?\s*$)"),
                              QRegularExpression::UseUnicodePropertiesOption);
        if (!re.isValid())
            qFatal("MonthFolders: invalid folder pattern");
        re.optimize();
        return re;
    }();
    return pattern;
}

constexpr std::array<QLatin1StringView, 12> englishAbbreviations{
    QLatin1StringView("jan"), QLatin1StringView("feb"), QLatin1StringView("mar"), QLatin1StringView("apr"),
    QLatin1StringView("may"), QLatin1StringView("jun"), QLatin1StringView("jul"), QLatin1StringView("aug"),
    QLatin1StringView("sep"), QLatin1StringView("oct"), QLatin1StringView("nov"), QLatin1StringView("dec"),
};

// Decimal digits 0-9 only, no sign, no blanks.
std::optional<int> asciiNumber(QStringView text)
{
    // At most nine digits keep value below 10^9, well inside int.
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

QString canonicalName(int month)
{
    Q_ASSERT(month >= 1 && month <= 12);
    return QStringLiteral("%1.%2").arg(month, 2, 10, QLatin1Char('0')).arg(ReportPeriod::monthNames().at(month - 1));
}

std::optional<int> month(const QString &folderName)
{
    const QRegularExpressionMatch match = folderPattern().match(folderName);
    if (!match.hasMatch())
        return std::nullopt;
    // With Unicode properties, \d also matches digits of other scripts, so asciiNumber rejects
    // those here.
    const std::optional<int> number = asciiNumber(match.capturedView(1));
    if (!number || *number < 1 || *number > 12)
        return std::nullopt;
    if (match.capturedStart(2) < 0)
        return number;
    const QString word = match.captured(2).toLower();
    // The word must start with the first three letters of the month's name or with its English
    // abbreviation: for 9, "Sep" passes, while "09.Xyz" gives nothing.
    const QString indonesian = ReportPeriod::monthNames().at(*number - 1).left(3).toLower();
    if (word.startsWith(indonesian) || word.startsWith(englishAbbreviations.at(std::size_t(*number - 1))))
        return number;
    return std::nullopt;
}

std::optional<int> year(const QString &masterPath)
{
    const QString name = QFileInfo(QDir::cleanPath(masterPath)).fileName();
    // Example: "/data/2025/" cleans to "/data/2025", whose name "2025" gives 2025; "1999" and
    // "20255" give nothing.
    if (name.size() != 4)
        return std::nullopt;
    const std::optional<int> value = asciiNumber(name);
    if (!value || *value < 2000 || *value > 2100)
        return std::nullopt;
    return value;
}

QList<MonthFolder> subfolders(const QString &masterPath)
{
    QList<MonthFolder> found;
    const QDir master(masterPath);
    // Without QDir::Hidden the listing leaves out names beginning with a dot.
    const QFileInfoList entries = master.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                                                       QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // A symbolic link is not a month folder, even one that points to a folder.
        if (entry.isSymLink() || !entry.isDir())
            continue;
        if (const std::optional<int> number = month(entry.fileName()))
            found.append({*number, entry.filePath()});
    }
    // Entries are sorted by file name alone; names in one directory are distinct, so the unstable
    // sort still gives a single order.
    std::sort(found.begin(), found.end(), [](const MonthFolder &a, const MonthFolder &b) {
        return QFileInfo(a.path).fileName() < QFileInfo(b.path).fileName();
    });
    return found;
}

QStringList folders(const QString &masterPath, int month)
{
    QStringList paths;
    for (const MonthFolder &folder : subfolders(masterPath)) {
        if (folder.month == month)
            paths.append(folder.path);
    }
    return paths;
}

Result<QString> ensureFolder(const QString &masterPath, int month, FileOps &fileOps)
{
    Q_ASSERT(month >= 1 && month <= 12);
    const QStringList existing = folders(masterPath, month);
    const QString canonical = canonicalName(month);
    // Example: if "9 Sep" and "09.September" both exist, the canonical one wins; if only "9 Sep"
    // exists, it is used; if neither exists, "09.September" is created.
    for (const QString &path : existing) {
        if (QFileInfo(path).fileName() == canonical)
            return path;
    }
    if (!existing.isEmpty())
        return existing.first();
    const QString path = QDir(masterPath).filePath(canonical);
    if (auto made = fileOps.makePath(path); !made)
        return made.error();
    return path;
}

QList<ReportPeriod> availablePeriods(const QString &masterPath, int fallbackYear, const ReportPeriod &including)
{
    // Seeding the set with including keeps that period even when it has no folder, and the set
    // merges several folders of one month.
    QSet<ReportPeriod> periods{including};
    if (!masterPath.isEmpty()) {
        const int masterYear = year(masterPath).value_or(fallbackYear);
        for (const MonthFolder &folder : subfolders(masterPath))
            periods.insert(ReportPeriod(masterYear, folder.month));
    }
    QList<ReportPeriod> sorted(periods.begin(), periods.end());
    // std::greater sorts in descending order by ReportPeriod's own ordering.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    return sorted;
}

} // namespace Lumio::MonthFolders
