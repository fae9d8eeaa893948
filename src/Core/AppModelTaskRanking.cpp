// Ranking the offered master tasks for one activity: shared words of task,
// epic and initiative, earlier choices for similar names, the kinds of work
// both name, and the user's tribes.
#include "Core/AppModel.h"

#include <algorithm>
#include <bit>

#include "Core/AppSettings.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Platform/TextFolding.h"
#include "Renaming/FileRenamer.h"

namespace Lumio {

namespace {

// Words found here are dropped in words() before stemming. The check is made on the lowered,
// folded and unstemmed run, so an inflected form of a listed word still counts. The set is built
// once, on first use.
const QSet<QString> &stopWords()
{
    static const QSet<QString> words{
        QStringLiteral("yang"),    QStringLiteral("untuk"),    QStringLiteral("dengan"),   QStringLiteral("dalam"),
        QStringLiteral("serta"),   QStringLiteral("bulan"),    QStringLiteral("oktober"),  QStringLiteral("november"),
        QStringLiteral("desember"), QStringLiteral("pada"),    QStringLiteral("dari"),     QStringLiteral("secara"),
        QStringLiteral("sebagai"), QStringLiteral("terkait"),  QStringLiteral("bersama"),  QStringLiteral("melalui"),
        QStringLiteral("berbagai"), QStringLiteral("akan")};
    return words;
}

// Built once, on first call: each kind of work is paired with the stems of its space-separated
// keywords. They are stemmed with the same stem() that words() uses, so the two sides compare stem
// to stem. A keyword may sit under two kinds (konsolidasi and dwimingguan are under both meeting
// and internal), so one word can produce two intents.
const QList<QPair<QString, QSet<QString>>> &intentWords()
{
    static const QList<QPair<QString, QSet<QString>>> table = [] {
        const QList<QPair<QString, QString>> source{
            {QStringLiteral("meeting"),
             QStringLiteral("rapat diskusi koordinasi meeting mingguan weekly sync penyelarasan kick runthrough rundown "
                            "konsolidasi sinkronisasi briefing standup alignment mengikuti menghadiri dwimingguan")},
            {QStringLiteral("production"),
             QStringLiteral("pembuatan materi caption konten desain email blast push notif banner microsite penyusunan "
                            "menyusun narasi naskah copywriting artikel siaran video poster infografis pembaruan aset "
                            "template")},
            {QStringLiteral("research"), QStringLiteral("insight riset survei analisis kebutuhan identifikasi validasi")},
            {QStringLiteral("internal"), QStringLiteral("internal bmc comms konsolidasi dwimingguan")},
            {QStringLiteral("distribution"),
             QStringLiteral("sosialisasi webinar diseminasi distribusi publikasi unggah posting kanal")}};
        QList<QPair<QString, QSet<QString>>> built;
        for (const auto &[name, text] : source) {
            QSet<QString> keywords;
            for (const QString &word : text.split(QLatin1Char(' ')))
                keywords.insert(AppModel::stem(word));
            built.append({name, keywords});
        }
        return built;
    }();
    return table;
}

// Gives the size of the intersection. It walks the smaller set and probes the larger, so the cost
// follows the smaller set.
qsizetype sharedCount(const QSet<QString> &a, const QSet<QString> &b)
{
    const QSet<QString> &small = a.size() <= b.size() ? a : b;
    const QSet<QString> &large = a.size() <= b.size() ? b : a;
    qsizetype count = 0;
    for (const QString &word : small)
        count += large.contains(word) ? 1 : 0;
    return count;
}

} // namespace

// Removes at most one prefix, then at most one suffix. The first prefix in list order that leaves
// more than 4 UTF-16 units wins, and a suffix must leave at least 4. Longer prefixes are listed
// first so they are tried first. Example: "menyusun" skips "meny" (that would leave 4) and takes
// "men", giving "yusun". "penyusunan" takes "pen" and then "an", also giving "yusun", so both
// forms match.
QString AppModel::stem(const QString &word)
{
    static const QStringList prefixes{QStringLiteral("meng"), QStringLiteral("meny"), QStringLiteral("mem"),
                                      QStringLiteral("men"),  QStringLiteral("me"),   QStringLiteral("peng"),
                                      QStringLiteral("pem"),  QStringLiteral("pen"),  QStringLiteral("pe"),
                                      QStringLiteral("di"),   QStringLiteral("ber")};
    static const QStringList suffixes{QStringLiteral("kan"), QStringLiteral("an"), QStringLiteral("nya")};
    QString out = word;
    for (const QString &prefix : prefixes) {
        if (out.startsWith(prefix) && out.size() - prefix.size() > 4) {
            out.remove(0, prefix.size());
            break;
        }
    }
    for (const QString &suffix : suffixes) {
        if (out.endsWith(suffix) && out.size() - suffix.size() >= 4) {
            out.chop(suffix.size());
            break;
        }
    }
    return out;
}

// Lowercases and folds the text, then splits it into runs of letters, digits, combining marks and
// surrogate halves, so a character outside the BMP stays inside its run. A run shorter than 4 code
// points, or one that is a stop word, is dropped; each other run is stemmed into the set, so
// repeats collapse. Example: "Rapat untuk Q4" gives {"rapat"}.
QSet<QString> AppModel::words(const QString &text)
{
    const QString folded = TextFolding::fold(text.toLower());
    QSet<QString> out;
    qsizetype start = -1;
    // Closes the run that ends before `end`. start is reset before the filters, so a dropped run
    // still ends here.
    const auto take = [&](qsizetype end) {
        if (start < 0)
            return;
        const QString run = folded.mid(start, end - start);
        start = -1;
        if (run.toUcs4().size() < 4 || stopWords().contains(run))
            return;
        out.insert(stem(run));
    };
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded[i];
        const bool inRun = c.isLetterOrNumber() || c.isMark() || c.isSurrogate();
        if (inRun && start < 0)
            start = i;
        else if (!inRun)
            take(i);
    }
    // Closes a run that reaches the end of the text, since no separator follows it.
    take(folded.size());
    return out;
}

// A kind of work counts once any one stem of `words` is among its keywords.
QSet<QString> AppModel::intents(const QSet<QString> &words)
{
    QSet<QString> found;
    for (const auto &[name, keywords] : intentWords()) {
        if (sharedCount(words, keywords) > 0)
            found.insert(name);
    }
    return found;
}

// The offered tasks prepared for scoring.
struct RankingTasks
{
    // Prepared data for one offered task. Every word list holds ids from wordIDs and is sorted
    // ascending, because sharedIDs requires that.
    struct Task
    {
        QList<int> words;      // sorted word ids of the task name
        QList<int> epic;       // of the epic
        QList<int> initiative; // of the initiative
        // The internal bit is cleared in rankingTasks, so a shared internal intent never earns the
        // 12-point bonus.
        int intents = 0;       // bit per kind of work of the task name, "internal" left out
        // True when the stemmed task name contains the stem of "konsolidasi"; an internal title
        // then earns 40 points for this task.
        bool konsolidasi = false;
        // No tribe here means the task never gets the 20-point tribe bonus.
        std::optional<QString> tribe; // tribe key of the tag, RANVE left out
    };
    // Cache key: rankingTasks rebuilds when the profile tribes differ from these.
    QStringList tribes; // the profile tribes these were offered for
    QList<PlanTask> offered;
    // Parallel to offered: tasks[i] was prepared from offered[i], and rankedTasks relies on the
    // matching index.
    QList<Task> tasks;
};

// Every recorded record's task, normalised title and title words.
struct RankingRecords
{
    struct Logged
    {
        QUuid id;
        QString task;
        // Key produced by rankingTitleKey; a record whose key equals the ranked title's key adds
        // 60 points to its task.
        QString titleKey;
        QList<int> words;
    };
    QList<Logged> logged;
};

namespace {

// Bit i is set for order[i], so "internal" is bit 3, matching internalBit. Example: {"meeting",
// "research"} gives 1 | 4 = 5.
int intentMask(const QSet<QString> &intentNames)
{
    static const QStringList order{QStringLiteral("meeting"), QStringLiteral("production"), QStringLiteral("research"),
                                   QStringLiteral("internal"), QStringLiteral("distribution")};
    int mask = 0;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (intentNames.contains(order[i]))
            mask |= 1 << i;
    }
    return mask;
}
constexpr int internalBit = 1 << 3;

// Merge walk over two ascending lists that counts equal ids. Both lists must be sorted, and they
// have no repeats because they are built from a set.
qsizetype sharedIDs(const QList<int> &a, const QList<int> &b)
{
    qsizetype count = 0;
    auto i = a.cbegin();
    auto j = b.cbegin();
    while (i != a.cend() && j != b.cend()) {
        if (*i < *j) {
            ++i;
        } else if (*j < *i) {
            ++j;
        } else {
            ++count;
            ++i;
            ++j;
        }
    }
    return count;
}

// Sanitises, folds, lowercases and cleans the title, so titles that differ only in what these
// steps remove give the same key.
QString rankingTitleKey(const QString &text)
{
    return TaskCatalog::clean(TextFolding::fold(FileRenamer::sanitizeTitle(text)).toLower());
}

} // namespace

// Gives each word the next free number (the map's size) the first time it is seen. Ids therefore
// stay dense, and a word keeps its id until the map is cleared. Ids from different fillings of the
// map cannot be compared.
QList<int> AppModel::wordIDs(const QString &text)
{
    QList<int> ids;
    for (const QString &word : words(text)) {
        auto it = m_wordIDs.constFind(word);
        if (it == m_wordIDs.constEnd())
            it = m_wordIDs.insert(word, int(m_wordIDs.size()));
        ids.append(*it);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Cached until the profile tribes change or the cache is reset. The offered list is read only when
// it is rebuilt.
const RankingTasks &AppModel::rankingTasks()
{
    const QStringList tribes = m_settings.profileTribes();
    if (m_rankingTasks && m_rankingTasks->tribes == tribes)
        return *m_rankingTasks;
    auto built = std::make_shared<RankingTasks>();
    built->tribes = tribes;
    built->offered = availableLogTasks();
    // The literal is stemmed so that it can be compared with the stemmed words of the task name.
    const QString konsolidasi = stem(QStringLiteral("konsolidasi"));
    built->tasks.reserve(built->offered.size());
    for (const PlanTask &task : std::as_const(built->offered)) {
        RankingTasks::Task prepared;
        const QSet<QString> taskWords = words(task.task);
        prepared.words = wordIDs(task.task);
        prepared.epic = wordIDs(task.epic);
        prepared.initiative = wordIDs(task.initiative);
        prepared.intents = intentMask(intents(taskWords)) & ~internalBit;
        prepared.konsolidasi = taskWords.contains(konsolidasi);
        if (const auto tag = task.tribeTag()) {
            const QString key = tribeKey(*tag);
            if (key != u"RANVE")
                prepared.tribe = key;
        }
        built->tasks.append(std::move(prepared));
    }
    m_rankingTasks = std::move(built);
    return *m_rankingTasks;
}

const RankingRecords &AppModel::rankingRecords()
{
    if (m_derived.rankingRecords)
        return *m_derived.rankingRecords;
    auto built = std::make_shared<RankingRecords>();
    for (const ActivityRecord &record : std::as_const(m_records)) {
        if (!record.logTask)
            continue;
        const QString title = record.activityTitle.value_or(QString());
        built->logged.append({record.id, record.logTask->task, rankingTitleKey(title), wordIDs(title)});
    }
    m_derived.rankingRecords = std::move(built);
    return *m_derived.rankingRecords;
}

QList<AppModel::RankedTask> AppModel::rankedTasks(const ActivityRecord &record)
{
    // All three caches are reset together: their id lists come from the cleared map, and comparing
    // them with fresh ids would count false matches.
    if (m_wordIDs.size() > 200000) {
        // Word ids only grow; start afresh long before they cost memory.
        m_wordIDs.clear();
        m_rankingTasks.reset();
        m_derived.rankingRecords.reset();
    }
    const RankingTasks &tasks = rankingTasks();
    const RankingRecords &logged = rankingRecords();

    const QString title = record.activityTitle.value_or(QString());
    const QList<int> titleWords = wordIDs(title);
    // Unlike the task side, the title keeps its internal bit; that bit turns on the konsolidasi
    // bonus.
    const int titleIntents = intentMask(intents(words(title)));

    QSet<QString> tribes;
    for (const QString &tribe : m_settings.profileTribes())
        tribes.insert(tribeKey(tribe));
    // The record's own project category counts as one more tribe for the bonus.
    if (record.projectCategory)
        tribes.insert(tribeKey(*record.projectCategory));

    const QString ownKey = rankingTitleKey(title);
    // Earlier choices, keyed by task name, so offered tasks with the same name get the same
    // learned score. The record being ranked is skipped and cannot vote for itself.
    QHash<QString, int> learned;
    for (const RankingRecords::Logged &other : logged.logged) {
        if (other.id == record.id)
            continue;
        int &count = learned[other.task];
        if (other.titleKey == ownKey)
            count += 60;
        // Each other record adds 1, plus 6 per shared title word, counting at most 4 words.
        // Example: same title key and 3 shared words gives 60 + 1 + 18 = 79.
        count += 1 + 6 * int(std::min<qsizetype>(sharedIDs(other.words, titleWords), 4));
    }

    const bool internal = titleIntents & internalBit;
    QList<RankedTask> ranked;
    ranked.reserve(tasks.offered.size());
    for (qsizetype i = 0; i < tasks.offered.size(); ++i) {
        const RankingTasks::Task &task = tasks.tasks[i];
        // Example: 2 words shared with the task name and 1 with the epic give 12 + 2 = 14; a
        // shared meeting intent adds 12 and a matching tribe adds 20, for 46.
        int score = 6 * int(sharedIDs(task.words, titleWords));
        score += 2 * int(sharedIDs(task.epic, titleWords));
        score += int(sharedIDs(task.initiative, titleWords));
        if (!learned.isEmpty())
            score += learned.value(tasks.offered[i].task);
        score += 12 * std::popcount(unsigned(task.intents & titleIntents));
        if (internal && task.konsolidasi)
            score += 40;
        if (task.tribe && tribes.contains(*task.tribe))
            score += 20;
        ranked.append({tasks.offered[i], score});
    }
    // A stable sort, so equal scores keep the order of availableLogTasks.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedTask &a, const RankedTask &b) { return a.score > b.score; });
    return ranked;
}

} // namespace Lumio
