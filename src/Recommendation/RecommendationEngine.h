#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>

#include "Models/NameStyle.h"
#include "Recommendation/ActivityEvidence.h"
#include "Recommendation/ActivityGroup.h"
#include "Recommendation/ActivityRecommendation.h"
#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/LearnedPattern.h"
#include "Recommendation/RecommendationResult.h"

namespace Lumio {

// Proposes activity names for a screenshot or a typed text from the activity
// dictionary, the learned names and the meeting title on screen. Built once
// from the dictionary; every operation may run on any thread.
class RecommendationEngine
{
public:
    explicit RecommendationEngine(const KnowledgeBase &knowledgeBase);
    Q_DISABLE_COPY_MOVE(RecommendationEngine)
    ~RecommendationEngine();

    // The built-in project codes in normalised form: zrt, klt, tovas, orvek.
    static const QSet<QString> &projects();
    static ActivityGroup group(const KnowledgeEntry &entry);

    RecommendationResult recommend(const QString &ocrText, const std::optional<QString> &filename,
                                   const QList<LearnedPattern> &learned, const QStringList &preferredProjects,
                                   NameStyle style, qsizetype limit) const;
    QList<ActivityRecommendation> search(const QString &query, const QList<LearnedPattern> &learned, NameStyle style,
                                         const QStringList &preferredProjects, qsizetype limit) const;
    // Words kept with a confirmed name: its own words, then screen words the
    // dictionary knows (rarest first), then unknown screen words.
    QStringList learningKeywords(const QString &from, const QString &title, qsizetype limit) const;
    static QString meetingActivityTitle(const QString &meetingTitle, NameStyle style);

    // Completions of a typed name from the dictionary titles in the style.
    QList<ActivityRecommendation> prefixSuggestions(const QString &typed, NameStyle style,
                                                    const QStringList &preferredProjects, qsizetype limit) const;
    // Each query word begins a title word after the one the previous matched.
    static bool inOrder(const QStringList &queryWords, const QStringList &titleWords);

    // Building blocks of recommend() and search().
    std::optional<double> idf(const QString &token) const;
    // padded: one space, a normalised text, one space.
    QList<ActivityEvidence> detectEvidence(const QString &padded) const;
    static double alignment(ActivityGroup group, const QSet<ActivityEvidence> &evidence);
    struct ScoreRequest
    {
        QHash<QString, double> docWeights;
        QString padded;
        QSet<ActivityEvidence> evidence;
        QStringList preferredProjects;
        bool requireEvidenceForLeave = false;
        int minimumMatches = 1;
        NameStyle style = NameStyle::dictionary;
        bool applyEvidence = false;
    };
    QList<ActivityRecommendation> scoreEntries(const ScoreRequest &request) const;

    qsizetype entryCount() const;

    // The learned names' words by hash, which recommend() and search() bring
    // up to the list they are given: only the names that changed are indexed
    // again, or the whole list once most of it changed. Opaque outside the
    // engine.
    struct LearnedIndex;
    // An index built ahead of use, off the window thread (the list as
    // loaded): begun on the thread that owns the engine, built on a worker
    // (buildLearnedIndex may run on any thread and touches no engine), then
    // handed back. Until a first index is there, recommend() and search()
    // compare each name with the text instead of building one themselves.
    // The build is dropped when the engine's own index changed in between.
    // Every build begun is handed back, built or not (a null index).
    struct LearnedBuild
    {
        quint64 generation = 0;
    };
    LearnedBuild beginLearnedBuild() const;
    static std::shared_ptr<LearnedIndex> buildLearnedIndex(const QList<LearnedPattern> &learned);
    // Whether built was taken.
    bool adoptLearnedIndex(const LearnedBuild &build, std::shared_ptr<LearnedIndex> built) const;

private:
    struct Index;
    class Document;
    struct TitleItem
    {
        ActivityRecommendation recommendation;
        QString folded;
        QStringList words;
        qint64 frequency = 0;
    };

    struct Weights;
    QList<ActivityRecommendation> scoreEntries(const ScoreRequest &request, const Document &document,
                                               const Weights &weights) const;
    QList<ActivityEvidence> detectEvidence(const Document &document) const;
    Weights screenWeights(const Document &document) const;
    struct LearnedHit
    {
        qsizetype pattern; // index into the learned list
        double score;
    };
    static QString learnedId(const LearnedPattern &pattern);
    static ActivityRecommendation learnedCandidate(const LearnedPattern &pattern, double score);
    // The patterns that share at least two keywords with the screen's
    // informative words, into hits.
    void scoreLearned(const QList<LearnedPattern> &learned, const Document &document,
                      std::vector<LearnedHit> &hits) const;
    // The patterns whose keywords or title words hold at least one of the
    // typed words, into hits.
    void searchLearned(const QList<LearnedPattern> &learned, const Document &document,
                       std::vector<LearnedHit> &hits) const;
    // The index brought up to the list given; null while the first index is
    // being built on a worker (the list is then read name by name).
    std::shared_ptr<const LearnedIndex> learnedIndex(const QList<LearnedPattern> &learned) const;
    // Sorts by score (highest first, then id), keeps one candidate per
    // lower-cased title and at most limit. The learned hits rank as if they
    // stood in candidates at learnedAt; make builds the ones that are kept.
    static QList<ActivityRecommendation> topDistinct(QList<ActivityRecommendation> candidates, qsizetype learnedAt,
                                                     const std::vector<LearnedHit> &hits,
                                                     const QList<LearnedPattern> &learned,
                                                     const std::function<ActivityRecommendation(const LearnedHit &)> &make,
                                                     qsizetype limit);
    QList<TitleItem> titles(NameStyle style) const;

    std::unique_ptr<const Index> m_index;
    mutable QMutex m_titleIndexLock;
    mutable std::array<std::optional<QList<TitleItem>>, 2> m_titleIndex; // guarded by m_titleIndexLock
    mutable QMutex m_learnedIndexLock;
    // Guarded by m_learnedIndexLock: the index, the number of its changes
    // (a build begun before the last one is stale) and the builds begun and
    // not yet handed back.
    mutable std::shared_ptr<LearnedIndex> m_learnedIndex;
    mutable quint64 m_learnedGeneration = 0;
    mutable int m_learnedBuilds = 0;
};

} // namespace Lumio
