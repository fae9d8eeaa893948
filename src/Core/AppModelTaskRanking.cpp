// Ranking the offered master tasks for one activity: shared words of task,
// epic and initiative, earlier choices for similar names, the kinds of work
// both name, and the user's tribes.
#include "Core/AppModel.h"

#include <algorithm>

#include "Core/AppSettings.h"
#include "LocalLog/TaskCatalogStore.h"
#include "Platform/TextFolding.h"
#include "Renaming/FileRenamer.h"

namespace Lumio {

namespace {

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

QSet<QString> AppModel::words(const QString &text)
{
    const QString folded = TextFolding::fold(text.toLower());
    QSet<QString> out;
    qsizetype start = -1;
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
    take(folded.size());
    return out;
}

QSet<QString> AppModel::intents(const QSet<QString> &words)
{
    QSet<QString> found;
    for (const auto &[name, keywords] : intentWords()) {
        if (sharedCount(words, keywords) > 0)
            found.insert(name);
    }
    return found;
}

const QSet<QString> &AppModel::cachedWords(const QString &text)
{
    auto it = m_wordCache.constFind(text);
    if (it != m_wordCache.constEnd())
        return *it;
    if (m_wordCache.size() > 50000)
        m_wordCache.clear();
    return *m_wordCache.insert(text, words(text));
}

QList<AppModel::RankedTask> AppModel::rankedTasks(const ActivityRecord &record)
{
    const QString title = record.activityTitle.value_or(QString());
    const QSet<QString> titleWords = cachedWords(title);
    const QSet<QString> titleIntents = intents(titleWords);

    QSet<QString> tribes;
    for (const QString &tribe : m_settings.profileTribes())
        tribes.insert(tribeKey(tribe));
    if (record.projectCategory)
        tribes.insert(tribeKey(*record.projectCategory));

    // The normalised title decides whether two names are the same name.
    const auto normalised = [this](const QString &text) -> const QString & {
        auto it = m_titleKeyCache.constFind(text);
        if (it == m_titleKeyCache.constEnd()) {
            if (m_titleKeyCache.size() > 50000)
                m_titleKeyCache.clear();
            it = m_titleKeyCache.insert(
                text, TaskCatalog::clean(TextFolding::fold(FileRenamer::sanitizeTitle(text)).toLower()));
        }
        return *it;
    };
    const QString ownKey = normalised(title);
    QHash<QString, int> learned;
    for (const ActivityRecord &other : std::as_const(m_records)) {
        if (other.id == record.id || !other.logTask)
            continue;
        const QString otherTitle = other.activityTitle.value_or(QString());
        int &count = learned[other.logTask->task];
        if (normalised(otherTitle) == ownKey)
            count += 60;
        count += 1 + 6 * int(std::min<qsizetype>(sharedCount(cachedWords(otherTitle), titleWords), 4));
    }

    const bool internal = titleIntents.contains(QStringLiteral("internal"));
    const QString konsolidasi = stem(QStringLiteral("konsolidasi"));
    QList<RankedTask> ranked;
    const QList<PlanTask> offered = availableLogTasks();
    ranked.reserve(offered.size());
    for (const PlanTask &task : offered) {
        const QSet<QString> taskWords = cachedWords(task.task); // a copy: the cache may grow below
        int score = 6 * int(sharedCount(taskWords, titleWords));
        score += 2 * int(sharedCount(cachedWords(task.epic), titleWords));
        score += int(sharedCount(cachedWords(task.initiative), titleWords));
        score += learned.value(task.task);
        if (!titleIntents.isEmpty()) {
            for (const QString &intent : intents(taskWords)) {
                if (intent != u"internal" && titleIntents.contains(intent))
                    score += 12;
            }
        }
        if (internal && taskWords.contains(konsolidasi))
            score += 40;
        if (const auto tag = task.tribeTag()) {
            const QString key = tribeKey(*tag);
            if (key != u"RANVE" && tribes.contains(key))
                score += 20;
        }
        ranked.append({task, score});
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedTask &a, const RankedTask &b) { return a.score > b.score; });
    return ranked;
}

} // namespace Lumio
