/*
 * Ranks activity names for a screenshot's text or for a typed query, drawing on dictionary entries
 * of the knowledge base, the user's learned patterns, and a meeting title read off the screen. The
 * constructor indexes the knowledge base once: token weights with idf, synonyms, project codes and
 * evidence phrases. recommend and search then normalise the text into a Document, derive word
 * weights, and score every entry. They score the learned patterns through a LearnedIndex that is
 * kept up to date under a lock, and merge both lists in topDistinct. prefixSuggestions completes
 * typed text from a per-style title list, cached under a separate lock.
 */
#include "Recommendation/RecommendationEngine.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include <QFileInfo>
#include <QMutexLocker>

#include "Platform/TextFolding.h"
#include "Recommendation/ActivityNameStyler.h"
#include "Recommendation/MeetingTitleExtractor.h"
#include "Recommendation/ScoreOrder.h"
#include "Recommendation/TextNormalizer.h"
#include "Renaming/TitleKey.h"

namespace Lumio {

namespace {

// The low-confidence threshold, shared by dictionary and learned candidates.
constexpr double lowConfidenceBelow = 9.0;

// A phrase in normalised form, ready for whole-word search.
struct Phrase
{
    // The leading and trailing spaces make a substring search match whole words only: " rapat tim
    // " is found in " ikut rapat tim besok " but not in " rapat timur ".
    QString padded; // " words "
    QStringList words;

    static Phrase from(const QString &normalized)
    {
        // The text is expected in TextNormalizer form. Splitting skips empty parts, so extra
        // spaces produce no empty words.
        return Phrase{u' ' + normalized + u' ', normalized.split(u' ', Qt::SkipEmptyParts)};
    }
};

// Keeps the logarithm defined: a negative count is treated as zero.
qint64 nonNegative(qint64 count)
{
    return count < 0 ? 0 : count;
}

// log1p makes a count of 0 score 0 instead of minus infinity. Example: 9 gives ln 10 ≈ 2.30.
double logCount(qint64 count)
{
    return std::log1p(double(nonNegative(count)));
}

QString projectCode(const QString &normalizedToken)
{
    // Project codes are matched in lower-case normalised form and shown in upper case, so "zrt"
    // becomes "ZRT".
    return normalizedToken.toUpper();
}

} // namespace

// The padded normalised text of one call with its words interned: each
// distinct word once, with an id, whether it is informative, and a table
// from word to id. A phrase whose words are not all on the screen is
// rejected by table look-ups before any substring search.
class RecommendationEngine::Document
{
public:
    // Words are split on single spaces, and the empty ranges at the padding are skipped. The table
    // starts at about one word per eight characters, never fewer than 16 slots, and grows as words
    // are interned.
    explicit Document(QString padded) : m_padded(std::move(padded))
    {
        // Views into m_padded, which never changes after this point.
        const QStringView text(m_padded);
        reserve(std::max<qsizetype>(16, text.size() / 8));
        qsizetype begin = 0;
        while (begin < text.size()) {
            const qsizetype space = text.indexOf(u' ', begin);
            const qsizetype end = space < 0 ? text.size() : space;
            if (end > begin)
                intern(text.mid(begin, end - begin));
            // end + 1 steps over the space. When no space is left, end is the text size and the
            // loop stops.
            begin = end + 1;
        }
    }
    // m_words holds views into this object's own m_padded, so the object is neither copied nor
    // moved.
    Q_DISABLE_COPY_MOVE(Document)

    // The id of a word on the screen; -1 when it is not there.
    int find(QStringView word) const
    {
        // Linear probing: the search starts at the hash slot and steps by one, wrapping with the
        // mask, since the size is a power of two. The table is kept at most half full, so an empty
        // slot (-1) always ends a search for a missing word.
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t slot = hashOf(word) & mask;; slot = (slot + 1) & mask) {
            const int id = m_slots[slot];
            if (id < 0 || m_words[std::size_t(id)] == word)
                return id;
        }
    }
    bool has(QStringView word) const { return find(word) >= 0; }

    bool contains(const Phrase &phrase) const
    {
        if (phrase.words.isEmpty())
            return false;
        for (const QString &word : phrase.words) {
            if (!has(word))
                return false;
        }
        // Every word is checked in the table first. A single word needs nothing more; a longer
        // phrase must also appear as one run, so "rapat tim" fails on a screen where "rapat" and
        // "tim" stand apart.
        return phrase.words.size() == 1 || m_padded.contains(phrase.padded);
    }

    const QString &padded() const { return m_padded; }

    // The informative words, each once, in the order they first appear.
    const QStringList &informativeWords() const { return m_informative; }
    // The word is on the screen and informative.
    bool hasInformative(QStringView word) const
    {
        const int id = find(word);
        return id >= 0 && m_isInformative[std::size_t(id)];
    }

private:
    // FNV-1a over the UTF-16 units: words are short, and a table of one
    // text's words needs no protection against chosen collisions.
    static std::size_t hashOf(QStringView word)
    {
        // The last step folds the high bits down because the slot index uses only the low bits.
        quint64 hash = 14695981039346656037ULL;
        for (const QChar c : word) {
            hash ^= c.unicode();
            hash *= 1099511628211ULL;
        }
        return std::size_t(hash ^ (hash >> 29));
    }

    void reserve(qsizetype words)
    {
        // Finds the smallest power of two, at least 16, that is at least twice the expected word
        // count. Example: 300 characters give 37 expected words, so 128 slots.
        std::size_t size = 16;
        while (size < std::size_t(words) * 2)
            size *= 2;
        m_slots.assign(size, -1);
    }

    void intern(QStringView word)
    {
        std::size_t mask = m_slots.size() - 1;
        std::size_t slot = hashOf(word) & mask;
        // Probes until an empty slot or the same word. A repeated word returns at once, so ids
        // follow the order of first appearance.
        for (;; slot = (slot + 1) & mask) {
            const int id = m_slots[slot];
            if (id < 0)
                break;
            if (m_words[std::size_t(id)] == word)
                return;
        }
        const int id = int(m_words.size());
        m_words.push_back(word);
        const bool informative = TextNormalizer::isInformative(word);
        m_isInformative.push_back(informative);
        if (informative)
            m_informative.append(word.toString());
        m_slots[slot] = id;
        // When the table passes half full it doubles and every id is placed again, because slot
        // positions depend on the mask and the mask has changed.
        if (m_words.size() * 2 > m_slots.size()) {
            m_slots.assign(m_slots.size() * 2, -1);
            mask = m_slots.size() - 1;
            for (std::size_t i = 0; i < m_words.size(); ++i) {
                std::size_t at = hashOf(m_words[i]) & mask;
                while (m_slots[at] >= 0)
                    at = (at + 1) & mask;
                m_slots[at] = int(i);
            }
        }
    }

    QString m_padded;
    std::vector<QStringView> m_words; // by id
    std::vector<bool> m_isInformative; // by id
    std::vector<int> m_slots;          // open addressing: id or -1
    QStringList m_informative;
};

struct RecommendationEngine::Index
{
    // A token of an entry with its weight there and its idf.
    struct Term
    {
        // The word's number in the vocabulary, used to index Weights directly during scoring.
        int word; // in vocabulary
        double weight;
        double idf;
        QString token;
    };
    struct Entry
    {
        KnowledgeEntry entry;
        QList<Term> terms; // sorted by token
        std::optional<Phrase> objectPhrase;
        ActivityGroup group = ActivityGroup::other;
        double lengthFactor = 1.0;
        std::optional<QString> normalizedProject;
        std::array<QString, 2> titles; // indexed by NameStyle
    };
    struct Synonym
    {
        Phrase phrase;
        QList<int> words; // its tokens, in vocabulary
    };

    QList<Entry> entries;
    // idf of every token that occurs in some entry; a token not in any entry has no value here.
    QHash<QString, double> idf;
    // Every token scoring looks at (the entries', the synonyms' and the
    // project codes), numbered once when the engine is built.
    QHash<QString, int> vocabulary;
    QList<std::pair<QString, int>> projectWords; // the project codes and their words
    // Numbers are handed out in order of first request. Every Weights vector is as long as the
    // vocabulary, so the vocabulary must not grow after construction.
    int wordOf(const QString &token)
    {
        if (const auto known = vocabulary.constFind(token); known != vocabulary.cend())
            return *known;
        const int word = int(vocabulary.size());
        vocabulary.insert(token, word);
        return word;
    }
    QList<Synonym> synonyms;
    // One pair per ActivityEvidence value, indexed by that value, so every value must be below 9.
    std::array<std::pair<QList<Phrase>, QList<Phrase>>, 9> evidence; // strong, weak
};

RecommendationEngine::RecommendationEngine(const KnowledgeBase &knowledgeBase)
{
    auto index = std::make_unique<Index>();

    // Each optional field paired with the weight its tokens get. formal is added separately at
    // weight 1.0 because it is not optional.
    static const std::pair<std::optional<QString> KnowledgeEntry::*, double> indexedFields[] = {
        {&KnowledgeEntry::object, 1.0},  {&KnowledgeEntry::informal, 0.8}, {&KnowledgeEntry::organic, 0.8},
        {&KnowledgeEntry::project, 0.6}, {&KnowledgeEntry::keyword, 0.5},  {&KnowledgeEntry::channel, 0.5},
    };

    QList<QHash<QString, double>> weightMaps;
    weightMaps.reserve(knowledgeBase.entries.size());
    QHash<QString, int> documentFrequency;
    qint64 totalTokens = 0;
    for (const KnowledgeEntry &entry : knowledgeBase.entries) {
        QHash<QString, double> weights;
        // A token found in several fields keeps its highest weight: a word in both object (1.0)
        // and keyword (0.5) gets 1.0.
        auto add = [&weights](const QString &text, double weight) {
            const QStringList tokens = TextNormalizer::informativeTokens(text);
            for (const QString &token : tokens) {
                double &current = weights[token];
                current = std::max(current, weight);
            }
        };
        add(entry.formal, 1.0);
        for (const auto &[field, weight] : indexedFields) {
            if (const auto &value = entry.*field)
                add(*value, weight);
        }
        // Document frequency counts entries, with each token counted once per entry.
        for (auto it = weights.cbegin(); it != weights.cend(); ++it)
            ++documentFrequency[it.key()];
        totalTokens += weights.size();
        weightMaps.append(std::move(weights));
    }

    // n is at least 1, so an empty knowledge base causes no division by zero.
    const double n = double(std::max<qsizetype>(knowledgeBase.entries.size(), 1));
    // idf = ln((n+1)/(df+0.5)), always positive because df never exceeds n. With 100 entries, a
    // token in 1 entry gets ln(101/1.5) ≈ 4.21 and one in 50 entries gets ln 2 ≈ 0.69.
    for (auto it = documentFrequency.cbegin(); it != documentFrequency.cend(); ++it)
        index->idf.insert(it.key(), std::log((n + 1.0) / (double(it.value()) + 0.5)));
    // The average number of distinct tokens per entry, at least 1.
    const double averageLength = std::max(double(totalTokens) / n, 1.0);

    index->entries.reserve(knowledgeBase.entries.size());
    for (qsizetype i = 0; i < knowledgeBase.entries.size(); ++i) {
        const KnowledgeEntry &entry = knowledgeBase.entries.at(i);
        Index::Entry indexed;
        indexed.entry = entry;
        const QHash<QString, double> &weights = weightMaps.at(i);
        for (auto it = weights.cbegin(); it != weights.cend(); ++it)
            indexed.terms.append({index->wordOf(it.key()), it.value(), index->idf.value(it.key(), 0.0), it.key()});
        std::sort(indexed.terms.begin(), indexed.terms.end(),
                  [](const Index::Term &a, const Index::Term &b) { return a.token < b.token; });
        if (entry.object) {
            const QString normalized = TextNormalizer::normalize(*entry.object);
            // Only an object of two words or more becomes a phrase; a one-word object already
            // scores through its term.
            if (normalized.split(u' ', Qt::SkipEmptyParts).size() >= 2)
                indexed.objectPhrase = Phrase::from(normalized);
        }
        indexed.group = group(entry);
        // Starts at 0.6 and grows with the entry's token count against the average: the average
        // gives 1.0 and twice the average gives 1.4, so longer entries need more matches for the
        // same score.
        indexed.lengthFactor = 0.6 + 0.4 * double(weights.size()) / averageLength;
        if (entry.project)
            indexed.normalizedProject = TextNormalizer::normalize(*entry.project);
        // Both styles' titles are made once here, so scoring and titles() only look them up.
        indexed.titles[size_t(NameStyle::active)] = ActivityNameStyler::apply(entry.formal, NameStyle::active);
        indexed.titles[size_t(NameStyle::dictionary)] = ActivityNameStyler::apply(entry.formal, NameStyle::dictionary);
        index->entries.append(std::move(indexed));
    }

    for (const KnowledgeSynonym &synonym : knowledgeBase.synonyms) {
        const QString phrase = TextNormalizer::normalize(synonym.term);
        // The synonym's term is searched on the screen as a phrase; the tokens of its normalized
        // form are the words it stands for.
        const QStringList tokens = TextNormalizer::informativeTokens(synonym.normalized);
        // A synonym with an empty term or no informative tokens could never match or add a word,
        // so it is skipped.
        if (phrase.isEmpty() || tokens.isEmpty())
            continue;
        QList<int> words;
        for (const QString &token : tokens)
            words.append(index->wordOf(token));
        index->synonyms.append({Phrase::from(phrase), words});
    }
    // Project codes are numbered too, so scoreEntries can see a code on the screen even when no
    // entry token equals it.
    for (const QString &code : projects())
        index->projectWords.append({code, index->wordOf(code)});

    for (const ActivityEvidence evidence : allActivityEvidence()) {
        auto &[strong, weak] = index->evidence[size_t(evidence)];
        for (const QString &phrase : evidencePhrases(evidence).strong)
            strong.append(Phrase::from(phrase));
        for (const QString &phrase : evidencePhrases(evidence).weak)
            weak.append(Phrase::from(phrase));
    }

    // Published only once it is complete.
    m_index = std::move(index);
}

RecommendationEngine::~RecommendationEngine() = default;

const QSet<QString> &RecommendationEngine::projects()
{
    static const QSet<QString> codes = {QStringLiteral("zrt"), QStringLiteral("klt"), QStringLiteral("tovas"),
                                        QStringLiteral("orvek")};
    return codes;
}

// Leave is checked first, so a leave entry with a meeting verb still counts as leave. Meeting
// comes from a meeting type or one of four verbs, before the work type is looked at.
ActivityGroup RecommendationEngine::group(const KnowledgeEntry &entry)
{
    const QString verb = entry.verb.value_or(QString());
    if (entry.project == u"Cuti" || verb == u"Cuti")
        return ActivityGroup::leave;
    if (entry.meetingType)
        return ActivityGroup::meeting;
    if (verb == u"Rapat" || verb == u"Diskusi" || verb == u"Pertemuan" || verb == u"Koordinasi")
        return ActivityGroup::meeting;
    if (!entry.workType)
        return ActivityGroup::other;
    const QString &work = *entry.workType;
    if (work == u"Desain & Media Visual")
        return ActivityGroup::design;
    if (work == u"Pengembangan Produk Digital")
        return ActivityGroup::development;
    if (work == u"Administrasi & Pelaporan")
        return ActivityGroup::admin;
    // Within communication work, dissemination and publication verbs are publication; every other
    // verb counts as writing.
    if (work == u"Komunikasi & Konten")
        return verb == u"Diseminasi" || verb == u"Publikasi" ? ActivityGroup::publication : ActivityGroup::writing;
    return ActivityGroup::other;
}

qsizetype RecommendationEngine::entryCount() const
{
    return m_index->entries.size();
}

std::optional<double> RecommendationEngine::idf(const QString &token) const
{
    const auto it = m_index->idf.constFind(token);
    if (it == m_index->idf.constEnd())
        return std::nullopt;
    return *it;
}

// Builds a Document from text that is already padded and normalised.
QList<ActivityEvidence> RecommendationEngine::detectEvidence(const QString &padded) const
{
    return detectEvidence(Document(padded));
}

QList<ActivityEvidence> RecommendationEngine::detectEvidence(const Document &document) const
{
    QList<ActivityEvidence> detected;
    for (const ActivityEvidence evidence : allActivityEvidence()) {
        const auto &[strong, weak] = m_index->evidence[size_t(evidence)];
        // One strong phrase on the screen is enough for a piece of evidence.
        bool found = std::any_of(strong.cbegin(), strong.cend(),
                                 [&](const Phrase &phrase) { return document.contains(phrase); });
        if (!found) {
            int weakHits = 0;
            for (const Phrase &phrase : weak) {
                // Weak phrases need two hits. Counting stops at the second hit, since more would
                // change nothing.
                if (document.contains(phrase) && ++weakHits >= 2)
                    break;
            }
            found = weakHits >= 2;
        }
        if (found)
            detected.append(evidence);
    }
    return detected;
}

// Example: with meeting and chat evidence, a meeting entry gets 3 + 1 = 4 and a design entry gets
// -2. With no evidence at all, a meeting entry gets -1.
double RecommendationEngine::alignment(ActivityGroup group, const QSet<ActivityEvidence> &evidence)
{
    const auto has = [&](ActivityEvidence e) { return evidence.contains(e); };
    double total = 0;
    if (has(ActivityEvidence::meeting))
        total += group == ActivityGroup::meeting ? 3.0 : -2.0;
    if (group == ActivityGroup::meeting && !has(ActivityEvidence::meeting) && !has(ActivityEvidence::chat))
        total -= 1.0;
    if (group == ActivityGroup::meeting && has(ActivityEvidence::chat))
        total += 1.0;
    if (has(ActivityEvidence::document)) {
        if (group == ActivityGroup::writing)
            total += 1.5;
        else if (group == ActivityGroup::publication)
            total += 0.5;
        else if (group == ActivityGroup::admin)
            total += 0.3;
    }
    if (has(ActivityEvidence::presentation) && (group == ActivityGroup::design || group == ActivityGroup::writing))
        total += 1.0;
    if (has(ActivityEvidence::design) && group == ActivityGroup::design)
        total += 2.0;
    if (has(ActivityEvidence::video) && group == ActivityGroup::design)
        total += 1.5;
    if (has(ActivityEvidence::spreadsheet) && group == ActivityGroup::admin)
        total += 1.5;
    if (has(ActivityEvidence::code) && group == ActivityGroup::development)
        total += 2.0;
    if (has(ActivityEvidence::leave) && group == ActivityGroup::leave)
        total += 4.0;
    return total;
}

// The screen's weight of each vocabulary word: 1 for a word on the screen,
// 0.7 for one a synonym on the screen stands for.
struct RecommendationEngine::Weights
{
    std::vector<double> byWord;
    std::vector<char> present;

    // present marks a word seen even when its weight is 0, so a zero-weight word still counts
    // toward matches in scoreEntries.
    explicit Weights(qsizetype words) : byWord(std::size_t(words), 0.0), present(std::size_t(words), 0) {}
    bool has(int word) const { return present[std::size_t(word)] != 0; }
    void set(int word, double weight)
    {
        byWord[std::size_t(word)] = weight;
        present[std::size_t(word)] = 1;
    }
};

QList<ActivityRecommendation> RecommendationEngine::scoreEntries(const ScoreRequest &request) const
{
    // Only vocabulary words take part in scoring.
    Weights weights(m_index->vocabulary.size());
    // Keys outside the vocabulary are dropped: no entry, synonym or project code could use them.
    for (auto it = request.docWeights.cbegin(); it != request.docWeights.cend(); ++it) {
        if (const auto word = m_index->vocabulary.constFind(it.key()); word != m_index->vocabulary.cend())
            weights.set(*word, it.value());
    }
    return scoreEntries(request, Document(request.padded), weights);
}

QList<ActivityRecommendation> RecommendationEngine::scoreEntries(const ScoreRequest &request, const Document &document,
                                                                 const Weights &weights) const
{
    const QSet<QString> &codes = projects();
    QSet<QString> mentioned;
    // These are the project codes whose word is on the screen or in the request's weights.
    for (const auto &[code, word] : m_index->projectWords) {
        if (weights.has(word))
            mentioned.insert(code);
    }
    QSet<QString> preferred;
    for (const QString &project : request.preferredProjects)
        preferred.insert(TextNormalizer::normalize(project));

    QList<ActivityRecommendation> out;
    for (const Index::Entry &indexed : m_index->entries) {
        // Leave entries need leave evidence when the request asks for it, as recommend does;
        // search lets them through.
        if (request.requireEvidenceForLeave && indexed.group == ActivityGroup::leave
            && !request.evidence.contains(ActivityEvidence::leave))
            continue;

        double raw = 0;
        QList<std::pair<double, QString>> matched;
        for (const Index::Term &term : indexed.terms) {
            if (!weights.has(term.word))
                continue;
            // Each matched token adds screen weight × field weight × idf. Example: idf 3 at field
            // weights 1.0 and 0.5 gives raw 3 + 1.5 = 4.5.
            raw += weights.byWord[std::size_t(term.word)] * term.weight * term.idf;
            matched.append({term.idf, term.token});
        }
        const bool phraseHit = indexed.objectPhrase && document.contains(*indexed.objectPhrase);
        // An entry needs minimumMatches tokens in common unless its object phrase is on the
        // screen: recommend asks for 2, search for 1.
        if (matched.size() < request.minimumMatches && !phraseHit)
            continue;

        // Dividing by lengthFactor lowers long entries. The object phrase then adds a flat 3 that
        // lengthFactor does not divide.
        double score = raw / indexed.lengthFactor;
        if (phraseHit)
            score += 3.0;
        // A code on the screen lifts entries of that project by 1.5. When some code is on the
        // screen, entries of the other codes lose 0.5. Preferred projects and "lainnya" add 2, and
        // when preferences exist, entries of other codes lose 1. Projects that are not codes are
        // never lowered.
        if (indexed.normalizedProject) {
            const QString &p = *indexed.normalizedProject;
            if (mentioned.contains(p))
                score += 1.5;
            else if (!mentioned.isEmpty() && codes.contains(p))
                score -= 0.5;
            if (preferred.contains(p) || p == u"lainnya")
                score += 2.0;
            else if (!preferred.isEmpty() && codes.contains(p))
                score -= 1.0;
        }
        if (request.applyEvidence)
            score += alignment(indexed.group, request.evidence);
        // The bonus is 0.25·ln(1+frequency), capped at 1; it reaches the cap at about 54 uses (e⁴
        // − 1 ≈ 53.6).
        score += std::min(0.25 * logCount(indexed.entry.frequency), 1.0);

        // Matched terms are listed by ScoreOrder::higherFirst on idf, then on the token.
        std::sort(matched.begin(), matched.end(), [](const auto &a, const auto &b) {
            return ScoreOrder::higherFirst(a.first, a.second, b.first, b.second);
        });
        ActivityRecommendation recommendation;
        recommendation.id = indexed.entry.id;
        recommendation.entryID = indexed.entry.id;
        recommendation.title = indexed.titles[size_t(request.style)];
        recommendation.projectCategory = indexed.entry.project;
        recommendation.activityCategory = indexed.entry.workType;
        recommendation.source = RecommendationSource::dictionary;
        recommendation.score = score;
        for (const auto &term : std::as_const(matched))
            recommendation.matchedTerms.append(term.second);
        // Written as a negated ≥, so a NaN score also counts as low confidence.
        recommendation.lowConfidence = !(score >= lowConfidenceBelow);
        out.append(std::move(recommendation));
    }
    return out;
}

RecommendationEngine::Weights RecommendationEngine::screenWeights(const Document &document) const
{
    Weights weights(m_index->vocabulary.size());
    // Each informative screen word in the vocabulary gets weight 1.
    for (const QString &token : document.informativeWords()) {
        if (const auto word = m_index->vocabulary.constFind(token); word != m_index->vocabulary.cend())
            weights.set(*word, 1.0);
    }
    // A synonym fills only words the screen lacks, at 0.7, so a word both on the screen and
    // implied by a synonym keeps weight 1.
    for (const Index::Synonym &synonym : m_index->synonyms) {
        if (!document.contains(synonym.phrase))
            continue;
        for (const int word : synonym.words) {
            if (!weights.has(word))
                weights.set(word, 0.7);
        }
    }
    return weights;
}

QString RecommendationEngine::learnedId(const LearnedPattern &pattern)
{
    // "learned-" and the id in upper case, without the detour through a
    // lower-case text (called for every matching pattern on every keystroke).
    static const QLatin1StringView prefix("learned-");
    // QUuid text without braces uses lower-case hex digits and dashes. Only a–f are shifted to
    // upper case; digits and dashes pass through.
    const QByteArray hex = pattern.id.toByteArray(QUuid::WithoutBraces);
    QString id(prefix.size() + hex.size(), Qt::Uninitialized);
    QChar *out = id.data();
    for (const char c : prefix)
        *out++ = QLatin1Char(c);
    for (const char c : hex)
        *out++ = QLatin1Char(c >= 'a' && c <= 'f' ? char(c - 32) : c);
    return id;
}

ActivityRecommendation RecommendationEngine::learnedCandidate(const LearnedPattern &pattern, double score)
{
    ActivityRecommendation recommendation;
    recommendation.id = learnedId(pattern);
    recommendation.title = pattern.title;
    recommendation.projectCategory = pattern.projectCategory;
    recommendation.activityCategory = pattern.activityCategory;
    recommendation.entryID = pattern.entryID;
    recommendation.source = RecommendationSource::learned;
    recommendation.score = score;
    return recommendation;
}

// The learned patterns' words by hash, kept up to date pattern by pattern:
// a pattern learned, reinforced or dropped changes its own entries, a use
// count only its weights. An update costs what its changed patterns cost,
// never more than building the whole index anew: past a share of the list
// it is built anew.
struct RecommendationEngine::LearnedIndex
{
    // The slots of the patterns that have a word (each pattern once per
    // word, in no particular order). sweep: the last release that cleared
    // the list of the slots it let go.
    struct Postings
    {
        // A slot number for each pattern that has this word.
        std::vector<int> owners;
        quint64 sweep = 0;
    };

    // By slot. A pattern keeps its slot while it stays in the list (wherever
    // it moves); a dropped pattern's slot (words null) is used again. Its
    // words are held, so that no other pattern's words can take their place
    // in memory.
    std::vector<std::shared_ptr<const LearnedPatternWords>> words;
    // What a pattern's score takes besides the words it shares with the
    // screen: the keywords it is measured against (at least five) and the
    // weight of its use count, for a screen and for a typed text.
    std::vector<qint64> useCounts;
    std::vector<double> keywordScale;
    std::vector<double> screenUse;
    std::vector<double> typedUse;
    // These are the slots freed by release, which take reuses before any vector grows.
    std::vector<int> freeSlots;
    // The slot of each pattern of the list, by position.
    std::vector<int> slotAt;
    QHash<QString, Postings> keywords;
    QHash<QString, Postings> titleWords;
    // Counts release calls. A posting whose sweep equals it has already been filtered in the
    // current release.
    quint64 sweeps = 0;

    // The list it was last brought up to, kept shared: while a caller's list
    // still shares its data with it, neither has changed.
    QList<LearnedPattern> list;

    qsizetype slotCount() const { return qsizetype(words.size()); }

    // Both conditions hold when the caller passes the list this index was last brought up to, so
    // no update is needed.
    bool isFor(const QList<LearnedPattern> &learned) const
    {
        return learned.isSharedWith(list) && learned.size() == list.size();
    }

    // The pattern's prepared words are the ones indexed in slot; words made
    // for an unprepared pattern never are.
    bool indexes(const LearnedPattern &pattern, int slot) const
    {
        // Compares the words object by pointer: the slot still holds the same prepared words, and
        // the pattern reports them current.
        return pattern.words && pattern.words == words[size_t(slot)] && pattern.hasCurrentWords();
    }

    // On an empty index each pattern takes a new slot in list order, so slotAt becomes 0, 1, 2 and
    // so on.
    void build(const QList<LearnedPattern> &learned)
    {
        const size_t count = size_t(learned.size());
        words.reserve(count);
        useCounts.reserve(count);
        keywordScale.reserve(count);
        screenUse.reserve(count);
        typedUse.reserve(count);
        slotAt.reserve(count);
        for (const LearnedPattern &pattern : learned)
            slotAt.push_back(take(pattern));
        list = learned;
    }

    // Built anew for learned, in the memory of the index as it was: the
    // lists of the words that stay keep their room.
    void rebuild(const QList<LearnedPattern> &learned)
    {
        // Owner lists are emptied but their hash entries kept, so the words that stay reuse their
        // storage. The lists still empty after the build are removed below.
        for (QHash<QString, Postings> *postings : {&keywords, &titleWords}) {
            for (auto it = postings->begin(); it != postings->end(); ++it)
                it->owners.clear();
        }
        words.clear();
        useCounts.clear();
        keywordScale.clear();
        screenUse.clear();
        typedUse.clear();
        freeSlots.clear();
        slotAt.clear();
        build(learned);
        for (QHash<QString, Postings> *postings : {&keywords, &titleWords})
            postings->removeIf([](const auto &entry) { return entry.value().owners.empty(); });
    }

    // How a list differs from the one indexed: the slot each of its patterns
    // keeps (-1: its words are to be indexed), and the slots let go.
    struct Change
    {
        std::vector<int> slotAt;
        std::vector<int> released;
        qsizetype taken = 0;
    };

    // Works in three passes: patterns still at their position keep their slot, moved patterns are
    // found by their words pointer, and loose slots nobody claimed are released.
    Change compare(const QList<LearnedPattern> &learned) const
    {
        Change change;
        const qsizetype oldSize = qsizetype(slotAt.size());
        const qsizetype newSize = learned.size();
        change.slotAt.assign(size_t(newSize), -1);
        // Most patterns stay where they were.
        std::vector<int> loose; // slots not kept in place
        for (qsizetype i = 0; i < oldSize; ++i) {
            const int slot = slotAt[size_t(i)];
            if (i < newSize && indexes(learned.at(i), slot))
                change.slotAt[size_t(i)] = slot;
            else
                loose.push_back(slot);
        }
        // kept is the number of new positions that already have a slot.
        qsizetype kept = oldSize - qsizetype(loose.size());
        // A pattern that moved (others inserted or dropped before it) finds
        // its slot by its words, unless too few could be found for the
        // index to be kept (it is then built anew, see cheaperAnew).
        if (!loose.empty() && kept < newSize) {
            QHash<const LearnedPatternWords *, int> byWords;
            byWords.reserve(qsizetype(loose.size()));
            for (const int slot : loose)
                byWords.insert(words[size_t(slot)].get(), slot);
            // unexamined counts the new positions without a slot that the search has not yet
            // looked at.
            qsizetype unexamined = newSize - kept;
            for (qsizetype i = 0; i < newSize && !byWords.isEmpty(); ++i) {
                if (change.slotAt[size_t(i)] >= 0)
                    continue;
                // Stops searching once the rebuild is certain. Loose slots minus unexamined
                // positions is the fewest that can be released, and kept plus unexamined is the
                // most that can be kept. Example: 10 loose, 2 unexamined and 5 kept give 16 > 7.
                if ((byWords.size() - unexamined) * 2 > kept + unexamined)
                    break;
                --unexamined;
                const LearnedPattern &pattern = learned.at(i);
                // A pattern without current prepared words cannot match a slot by pointer, so it
                // is indexed anew.
                if (!pattern.words || !pattern.hasCurrentWords())
                    continue;
                const auto found = byWords.constFind(pattern.words.get());
                if (found == byWords.cend())
                    continue;
                change.slotAt[size_t(i)] = *found;
                byWords.erase(found);
                ++kept;
            }
        }
        if (!loose.empty()) {
            // Loose slots not found again; the same words twice leave the
            // second to be indexed anew.
            std::vector<char> keptSlot(words.size(), 0);
            for (const int slot : change.slotAt) {
                if (slot >= 0)
                    keptSlot[size_t(slot)] = 1;
            }
            for (const int slot : loose) {
                if (!keptSlot[size_t(slot)])
                    change.released.push_back(slot);
            }
        }
        // taken is the number of patterns that apply must index into a slot.
        change.taken = newSize - kept;
        return change;
    }

    // Whether building anew costs less than the change: building anew
    // indexes the kept patterns again, the change lets the others go, and
    // letting a pattern go (its words with it) costs up to twice what
    // indexing one does.
    static bool cheaperAnew(const Change &change, qsizetype newSize)
    {
        // Example: with 100 patterns of which 90 are kept, the index is built anew only when more
        // than 45 slots are released.
        const qsizetype kept = newSize - change.taken;
        return qsizetype(change.released.size()) * 2 > kept;
    }

    // Slots are released before the new patterns are taken, so take can reuse the freed slots.
    void apply(const QList<LearnedPattern> &learned, Change change)
    {
        release(change.released);
        for (qsizetype i = 0; i < learned.size(); ++i) {
            int &slot = change.slotAt[size_t(i)];
            if (slot < 0)
                slot = take(learned.at(i));
        }
        slotAt = std::move(change.slotAt);
        // Kept patterns may have a new use count; only the weights of those that changed are set
        // again.
        for (qsizetype i = 0; i < learned.size(); ++i) {
            const int slot = slotAt[size_t(i)];
            if (useCounts[size_t(slot)] != learned.at(i).useCount)
                setUseCount(slot, learned.at(i).useCount);
        }
        // The list is stored so isFor recognises it on the next call.
        list = learned;
    }

private:
    void setUseCount(int slot, qint64 useCount)
    {
        useCounts[size_t(slot)] = useCount;
        // A screen match weighs uses at 0.3·ln(1+n), a typed match at the full ln(1+n). Example: 9
        // uses give 0.69 and 2.30.
        screenUse[size_t(slot)] = 0.3 * logCount(useCount);
        typedUse[size_t(slot)] = logCount(useCount);
    }

    int take(const LearnedPattern &pattern)
    {
        std::shared_ptr<const LearnedPatternWords> made;
        // For a pattern without prepared words, made receives fresh ones, and the slot then holds
        // them.
        const LearnedPatternWords &scoring = pattern.scoringWords(made);
        int slot = 0;
        if (freeSlots.empty()) {
            slot = int(words.size());
            words.emplace_back();
            useCounts.push_back(0);
            keywordScale.push_back(0);
            screenUse.push_back(0);
            typedUse.push_back(0);
        } else {
            slot = freeSlots.back();
            freeSlots.pop_back();
        }
        words[size_t(slot)] = made ? made : pattern.words;
        // Never below 5, so a pattern with few keywords cannot reach a full score from one or two
        // hits.
        keywordScale[size_t(slot)] = double(std::max<qsizetype>(scoring.keywords.size(), 5));
        setUseCount(slot, pattern.useCount);
        for (const QString &keyword : scoring.keywords)
            keywords[keyword].owners.push_back(slot);
        for (const QString &word : scoring.titleWords) {
            std::vector<int> &owners = titleWords[word].owners;
            if (owners.empty() || owners.back() != slot) // a word twice in one title
                owners.push_back(slot);
        }
        return slot;
    }

    // Each word's list is cleared of all the slots let go in one pass, so
    // the cost stays within one pass over the lists, however many go.
    void release(const std::vector<int> &released)
    {
        if (released.empty())
            return;
        ++sweeps;
        // Marks every released slot, so each posting list is filtered once for all of them.
        std::vector<char> going(words.size(), 0);
        for (const int slot : released)
            going[size_t(slot)] = 1;
        for (const int slot : released) {
            // Moving the words out leaves the slot empty; held keeps them alive while their lists
            // are swept.
            const std::shared_ptr<const LearnedPatternWords> held = std::move(words[size_t(slot)]);
            for (const QString &keyword : held->keywords)
                sweep(keywords, keyword, going);
            for (const QString &word : held->titleWords)
                sweep(titleWords, word, going);
            freeSlots.push_back(slot);
        }
    }

    void sweep(QHash<QString, Postings> &postings, const QString &word, const std::vector<char> &going)
    {
        const auto found = postings.find(word);
        // A word shared by several released patterns is filtered only at its first visit in this
        // release.
        if (found == postings.end() || found->sweep == sweeps)
            return;
        found->sweep = sweeps;
        std::erase_if(found->owners, [&going](int slot) { return going[size_t(slot)] != 0; });
        if (found->owners.empty())
            postings.erase(found);
    }
};

// Counts a build in flight and records the current generation. adoptLearnedIndex refuses the build
// if the index changed in the meantime.
RecommendationEngine::LearnedBuild RecommendationEngine::beginLearnedBuild() const
{
    QMutexLocker locker(&m_learnedIndexLock);
    ++m_learnedBuilds;
    return LearnedBuild{m_learnedGeneration};
}

std::shared_ptr<RecommendationEngine::LearnedIndex>
RecommendationEngine::buildLearnedIndex(const QList<LearnedPattern> &learned)
{
    auto built = std::make_shared<LearnedIndex>();
    built->build(learned);
    return built;
}

// Every build that was begun ends here, adopted or not, so the in-flight count goes back down. The
// replaced index is destroyed after the lock is released.
bool RecommendationEngine::adoptLearnedIndex(const LearnedBuild &build, std::shared_ptr<LearnedIndex> built) const
{
    std::shared_ptr<LearnedIndex> replaced; // let go of after the lock
    QMutexLocker locker(&m_learnedIndexLock);
    if (m_learnedBuilds > 0)
        --m_learnedBuilds;
    // A newer index already exists, so the worker's build is stale and is dropped.
    if (!built || build.generation != m_learnedGeneration)
        return false;
    replaced = std::exchange(m_learnedIndex, std::move(built));
    ++m_learnedGeneration;
    return true;
}

std::shared_ptr<const RecommendationEngine::LearnedIndex>
RecommendationEngine::learnedIndex(const QList<LearnedPattern> &learned) const
{
    std::shared_ptr<LearnedIndex> replaced; // let go of after the lock
    QMutexLocker locker(&m_learnedIndexLock);
    // The common case: an unchanged list returns the current index without any work.
    if (m_learnedIndex && m_learnedIndex->isFor(learned))
        return m_learnedIndex;
    if (!m_learnedIndex) {
        // The first index is on its way from a worker: this call reads the
        // list itself rather than building one more on its own thread.
        if (m_learnedBuilds > 0)
            return nullptr;
        m_learnedIndex = buildLearnedIndex(learned);
        ++m_learnedGeneration;
        return m_learnedIndex;
    }
    // Any change raises the generation, so a worker build begun before it is refused on adoption.
    LearnedIndex::Change change = m_learnedIndex->compare(learned);
    ++m_learnedGeneration;
    if (LearnedIndex::cheaperAnew(change, learned.size())) {
        // A use_count above 1 means a scorer still holds this index, so a fresh one replaces it
        // instead of being rebuilt in place.
        if (m_learnedIndex.use_count() > 1) {
            replaced = std::exchange(m_learnedIndex, buildLearnedIndex(learned));
        } else {
            std::atomic_thread_fence(std::memory_order_acquire);
            m_learnedIndex->rebuild(learned);
        }
        return m_learnedIndex;
    }
    if (m_learnedIndex.use_count() > 1) {
        // Another call still scores with it: the change goes into a copy.
        m_learnedIndex = std::make_shared<LearnedIndex>(*m_learnedIndex);
    }
    // No other call holds the index now; what they read of it comes before
    // the changes below.
    std::atomic_thread_fence(std::memory_order_acquire);
    m_learnedIndex->apply(learned, std::move(change));
    return m_learnedIndex;
}

void RecommendationEngine::scoreLearned(const QList<LearnedPattern> &learned, const Document &document,
                                        std::vector<LearnedHit> &hits) const
{
    hits.clear();
    if (learned.isEmpty())
        return;
    const std::shared_ptr<const LearnedIndex> index = learnedIndex(learned);
    // Example: 3 of 5 keywords on the screen and 9 uses give 3/5·25 + 3 + 0.3·ln 10 ≈ 15 + 3 +
    // 0.69 = 18.69.
    const auto score = [](int common, double keywordScale, double screenUse) {
        return double(common) / keywordScale * 25.0 + 3.0 + screenUse;
    };
    // Without an index, each pattern is checked directly against the Document's table, with the
    // same score and the same threshold.
    if (!index) {
        // Name by name: its distinct keywords that are on the screen.
        for (qsizetype i = 0; i < learned.size(); ++i) {
            const LearnedPattern &pattern = learned.at(i);
            std::shared_ptr<const LearnedPatternWords> made;
            const LearnedPatternWords &scoring = pattern.scoringWords(made);
            int common = 0;
            for (const QString &keyword : scoring.keywords)
                common += document.hasInformative(keyword) ? 1 : 0;
            // A single shared keyword is not enough for a learned name from the screen.
            if (common < 2)
                continue;
            hits.push_back({i, score(common, double(std::max<qsizetype>(scoring.keywords.size(), 5)),
                                     0.3 * logCount(pattern.useCount))});
        }
        return;
    }
    // The distinct keywords of each pattern that are on the screen, by slot.
    thread_local std::vector<int> common;
    common.assign(size_t(index->slotCount()), 0);
    // informativeWords lists each screen word once, and a posting lists a pattern once per
    // keyword, so the count is of distinct shared keywords.
    for (const QString &token : document.informativeWords()) {
        const auto postings = index->keywords.constFind(token);
        if (postings == index->keywords.constEnd())
            continue;
        for (const int slot : postings->owners)
            ++common[size_t(slot)];
    }
    for (qsizetype i = 0; i < learned.size(); ++i) {
        const size_t slot = size_t(index->slotAt[size_t(i)]);
        if (common[slot] < 2)
            continue;
        hits.push_back({i, score(common[slot], index->keywordScale[slot], index->screenUse[slot])});
    }
}

void RecommendationEngine::searchLearned(const QList<LearnedPattern> &learned, const Document &document,
                                         std::vector<LearnedHit> &hits) const
{
    hits.clear();
    if (learned.isEmpty())
        return;
    // A query token is informative, each once, in the order typed; so it is
    // among the informative tokens of a title exactly when it is one of the
    // title's words.
    const QStringList &queryTokens = document.informativeWords();
    // Example: 2 typed words matched and 9 uses give 12 + ln 10 ≈ 14.30.
    const auto score = [](int common, double typedUse) { return 6.0 * double(common) + typedUse; };
    const std::shared_ptr<const LearnedIndex> index = learnedIndex(learned);
    if (!index) {
        // Name by name: the typed words among its keywords and title words.
        for (qsizetype i = 0; i < learned.size(); ++i) {
            const LearnedPattern &pattern = learned.at(i);
            std::shared_ptr<const LearnedPatternWords> made;
            const LearnedPatternWords &scoring = pattern.scoringWords(made);
            int common = 0;
            for (const QString &token : queryTokens)
                common += scoring.keywords.contains(token) || scoring.titleWords.contains(token) ? 1 : 0;
            if (common > 0)
                hits.push_back({i, score(common, logCount(pattern.useCount))});
        }
        return;
    }
    // By slot.
    thread_local std::vector<int> common;
    // A token that is both a keyword and a title word of one pattern counts once, because
    // countedFor holds the last token counted for each slot.
    thread_local std::vector<qsizetype> countedFor; // the last token counted
    common.assign(size_t(index->slotCount()), 0);
    countedFor.assign(size_t(index->slotCount()), -1);
    for (qsizetype t = 0; t < queryTokens.size(); ++t) {
        const auto count = [&](const QHash<QString, LearnedIndex::Postings> &postings) {
            const auto found = postings.constFind(queryTokens.at(t));
            if (found == postings.constEnd())
                return;
            for (const int slot : found->owners) {
                const size_t p = size_t(slot);
                if (countedFor[p] != t) {
                    countedFor[p] = t;
                    ++common[p];
                }
            }
        };
        count(index->keywords);
        count(index->titleWords);
    }
    for (qsizetype i = 0; i < learned.size(); ++i) {
        const size_t slot = size_t(index->slotAt[size_t(i)]);
        if (common[slot] > 0)
            hits.push_back({i, score(common[slot], index->typedUse[slot])});
    }
}

QList<ActivityRecommendation> RecommendationEngine::topDistinct(
    QList<ActivityRecommendation> candidates, qsizetype learnedAt, const std::vector<LearnedHit> &hits,
    const QList<LearnedPattern> &learned, const std::function<ActivityRecommendation(const LearnedHit &)> &make,
    qsizetype limit)
{
    // Light references in the order of a stable sort by score (highest
    // first), then id, then position; only the ones taken from the top are
    // built. A learned id is "learned-" and the upper-case UUID, so two of
    // them compare as their UUIDs' fields do, without writing the texts.
    struct Ref
    {
        double score;
        qsizetype position;
        qsizetype candidate; // index into candidates, or -1
        qsizetype hit;       // index into hits, or -1
    };
    // Kept from call to call: thousands of learned names would otherwise
    // take fresh memory (and its page faults) every time.
    thread_local std::vector<Ref> refs;
    refs.clear();
    refs.reserve(size_t(candidates.size()) + hits.size());
    const auto addCandidates = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            refs.push_back({ScoreOrder::sortable(candidates.at(i).score), qsizetype(refs.size()), i, -1});
    };
    // Positions follow the order candidates before learnedAt, then learned hits, then the
    // remaining candidates. This is the last tie-break: in recommend the meeting title ranks after
    // learned hits of equal score and id.
    learnedAt = std::clamp<qsizetype>(learnedAt, 0, candidates.size());
    addCandidates(0, learnedAt);
    for (std::size_t i = 0; i < hits.size(); ++i)
        refs.push_back({ScoreOrder::sortable(hits[i].score), qsizetype(refs.size()), -1, qsizetype(i)});
    addCandidates(learnedAt, candidates.size());

    const auto uuidOf = [&](const Ref &ref) -> const QUuid & { return learned.at(hits.at(std::size_t(ref.hit)).pattern).id; };
    const auto idOf = [&](const Ref &ref) {
        return ref.candidate >= 0 ? candidates.at(ref.candidate).id : learnedId(learned.at(hits.at(std::size_t(ref.hit)).pattern));
    };
    const auto compareIds = [&](const Ref &a, const Ref &b) {
        if (a.candidate < 0 && b.candidate < 0) {
            const QUuid &x = uuidOf(a);
            const QUuid &y = uuidOf(b);
            if (x.data1 != y.data1)
                return x.data1 < y.data1 ? -1 : 1;
            if (x.data2 != y.data2)
                return x.data2 < y.data2 ? -1 : 1;
            if (x.data3 != y.data3)
                return x.data3 < y.data3 ? -1 : 1;
            const int bytes = std::memcmp(x.data4, y.data4, sizeof x.data4);
            return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
        }
        if (a.candidate >= 0 && b.candidate >= 0)
            return ScoreOrder::compareScalars(candidates.at(a.candidate).id, candidates.at(b.candidate).id);
        // A dictionary id against a learned one: the learned id text is built only for this
        // comparison.
        return ScoreOrder::compareScalars(idOf(a), idOf(b));
    };
    const auto before = [&](const Ref &a, const Ref &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (const int ids = compareIds(a, b); ids != 0)
            return ids < 0;
        return a.position < b.position;
    };
    // A heap whose top is the first in that order: only the taken ones are
    // ordered fully.
    const auto after = [&](const Ref &a, const Ref &b) { return before(b, a); };
    // make_heap is linear and each pop is logarithmic, so taking limit names avoids a full sort.
    // Popped duplicates are discarded without counting toward limit.
    std::make_heap(refs.begin(), refs.end(), after);
    QList<ActivityRecommendation> kept;
    QSet<QString> seen;
    auto end = refs.end();
    while (kept.size() < limit && end != refs.begin()) {
        std::pop_heap(refs.begin(), end, after);
        --end;
        const Ref &ref = *end;
        const QString &title =
            ref.candidate >= 0 ? candidates.at(ref.candidate).title : learned.at(hits.at(std::size_t(ref.hit)).pattern).title;
        // Titles equal after toLower count once, and the first one popped (the best) is kept.
        const QString key = title.toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Each ref is popped at most once, and its title was read above, so the candidate moved
        // out here is never read again.
        kept.append(ref.candidate >= 0 ? std::move(candidates[ref.candidate]) : make(hits.at(std::size_t(ref.hit))));
    }
    return kept;
}

RecommendationResult RecommendationEngine::recommend(const QString &ocrText, const std::optional<QString> &filename,
                                                     const QList<LearnedPattern> &learned,
                                                     const QStringList &preferredProjects, NameStyle style,
                                                     qsizetype limit) const
{
    QString stem;
    if (filename) {
        // Only the part after the last dot of the file name is cut, and a name whose only dot is
        // at its start keeps it. "/a/b/Rapat.tim.png" gives "/a/b/Rapat.tim", and ".env" stays.
        // The directory part remains in the stem.
        const QString name = QFileInfo(*filename).fileName();
        const qsizetype dot = name.lastIndexOf(u'.');
        stem = dot > 0 ? filename->left(filename->size() - (name.size() - dot)) : *filename;
    }
    const QString combined = ocrText + u'\n' + stem;

    const Document document(u' ' + TextNormalizer::normalize(combined) + u' ');
    const QStringList &distinct = document.informativeWords();

    RecommendationResult result;
    // Evidence is found once on the combined text; it drives both alignment and the meeting title
    // below.
    result.evidence = detectEvidence(document);

    ScoreRequest request;
    request.evidence = QSet<ActivityEvidence>(result.evidence.cbegin(), result.evidence.cend());
    request.preferredProjects = preferredProjects;
    // For a screen, leave needs leave evidence and an entry needs two shared words unless its
    // object phrase is present.
    request.requireEvidenceForLeave = true;
    request.minimumMatches = 2;
    request.style = style;
    request.applyEvidence = true;
    QList<ActivityRecommendation> candidates = scoreEntries(request, document, screenWeights(document));
    // Taken before the meeting title is appended, so that title's position comes after the learned
    // hits.
    const qsizetype learnedAt = candidates.size();
    // Reused across calls on each thread to keep its storage.
    thread_local std::vector<LearnedHit> hits;
    scoreLearned(learned, document, hits);

    if (result.evidence.contains(ActivityEvidence::meeting)) {
        if (const auto meetingTitle = MeetingTitleExtractor::extract(ocrText)) {
            ActivityRecommendation meeting;
            meeting.id = QStringLiteral("screen-meeting");
            meeting.title = meetingActivityTitle(*meetingTitle, style);
            const QStringList titleTokens = TextNormalizer::informativeTokens(*meetingTitle);
            for (const QString &token : titleTokens) {
                // The first project code among the title's tokens becomes its project; a title
                // with none gets no project.
                if (projects().contains(token)) {
                    meeting.projectCategory = projectCode(token);
                    break;
                }
            }
            meeting.activityCategory = QStringLiteral("Koordinasi & Kolaborasi");
            meeting.source = RecommendationSource::screen;
            // A fixed 30 puts the meeting title above any dictionary candidate that scores lower.
            meeting.score = 30.0;
            meeting.matchedTerms = {QStringLiteral("judul rapat di layar")};
            meeting.lowConfidence = false;
            candidates.append(std::move(meeting));
        }
    }

    const auto make = [&](const LearnedHit &hit) {
        const LearnedPattern &pattern = learned.at(hit.pattern);
        ActivityRecommendation recommendation = learnedCandidate(pattern, hit.score);
        for (const QString &keyword : pattern.keywords) {
            if (document.hasInformative(keyword) && !recommendation.matchedTerms.contains(keyword))
                recommendation.matchedTerms.append(keyword);
        }
        // Matched keywords are sorted by ScoreOrder::scalarLess for display.
        std::sort(recommendation.matchedTerms.begin(), recommendation.matchedTerms.end(), ScoreOrder::scalarLess);
        recommendation.lowConfidence = !(hit.score >= lowConfidenceBelow);
        return recommendation;
    };
    result.candidates = topDistinct(std::move(candidates), learnedAt, hits, learned, make, limit);
    // More than three distinct informative words are needed for the text to count as sufficient.
    result.hasSufficientText = distinct.size() > 3;
    return result;
}

QList<ActivityRecommendation> RecommendationEngine::search(const QString &query, const QList<LearnedPattern> &learned,
                                                           NameStyle style, const QStringList &preferredProjects,
                                                           qsizetype limit) const
{
    const Document document(u' ' + TextNormalizer::normalize(query) + u' ');
    // A query token is informative, each once, in the order typed.
    const QStringList &queryTokens = document.informativeWords();
    // A query with no informative word returns nothing.
    if (queryTokens.isEmpty())
        return {};

    ScoreRequest request;
    request.preferredProjects = preferredProjects;
    request.requireEvidenceForLeave = false;
    // A typed query needs only one shared word, with no evidence alignment and no leave filter.
    request.minimumMatches = 1;
    request.style = style;
    request.applyEvidence = false;
    QList<ActivityRecommendation> candidates = scoreEntries(request, document, screenWeights(document));

    thread_local std::vector<LearnedHit> hits;
    searchLearned(learned, document, hits);
    const qsizetype learnedAt = candidates.size();
    const auto make = [&](const LearnedHit &hit) { return learnedCandidate(learned.at(hit.pattern), hit.score); };
    return topDistinct(std::move(candidates), learnedAt, hits, learned, make, limit);
}

// Title words come first, in title order. The remaining words of from follow, known words by idf
// with the highest first, then unknown words longer than three characters in scalar order. Unknown
// words of three characters or fewer are dropped.
QStringList RecommendationEngine::learningKeywords(const QString &from, const QString &title, qsizetype limit) const
{
    QStringList titleWords;
    for (const QString &token : TextNormalizer::informativeTokens(title)) {
        if (!titleWords.contains(token))
            titleWords.append(token);
    }
    const QStringList fromTokens = TextNormalizer::informativeTokens(from);
    QSet<QString> rest(fromTokens.cbegin(), fromTokens.cend());
    for (const QString &word : std::as_const(titleWords))
        rest.remove(word);

    QList<std::pair<double, QString>> known;
    QStringList unknown;
    for (const QString &word : std::as_const(rest)) {
        if (const auto value = idf(word))
            known.append({*value, word});
        else if (TextNormalizer::characterCount(word) > 3)
            unknown.append(word);
    }
    std::sort(known.begin(), known.end(), [](const auto &a, const auto &b) {
        const double x = ScoreOrder::sortable(a.first);
        const double y = ScoreOrder::sortable(b.first);
        if (x != y)
            return x > y;
        // Ties are broken by ScoreOrder::scalarLess with its arguments swapped.
        return ScoreOrder::scalarLess(b.second, a.second);
    });
    std::sort(unknown.begin(), unknown.end(), ScoreOrder::scalarLess);

    QStringList out = titleWords;
    for (const auto &word : std::as_const(known))
        out.append(word.second);
    out.append(unknown);
    // A negative limit gives an empty list.
    return out.mid(0, std::max<qsizetype>(limit, 0));
}

QString RecommendationEngine::meetingActivityTitle(const QString &meetingTitle, NameStyle style)
{
    qsizetype begin = 0;
    qsizetype end = meetingTitle.size();
    // Only spaces and tabs are trimmed; other blanks stay in the title.
    while (begin < end && (meetingTitle.at(begin) == u' ' || meetingTitle.at(begin) == u'\t'))
        ++begin;
    while (end > begin && (meetingTitle.at(end - 1) == u' ' || meetingTitle.at(end - 1) == u'\t'))
        --end;
    const QString title = meetingTitle.mid(begin, end - begin);
    const QString firstWord = TitleKey::folded(title).section(u' ', 0, 0);

    if (firstWord == u"mengikuti" || firstWord == u"menghadiri")
        return title;
    if (firstWord == u"rapat" || firstWord == u"meeting" || firstWord == u"diskusi" || firstWord == u"pertemuan")
        return style == NameStyle::active ? QStringLiteral("Mengikuti ") + title : title;
    return style == NameStyle::active ? QStringLiteral("Mengikuti Rapat ") + title : QStringLiteral("Rapat ") + title;
}

// Each query word must be a prefix of a title word that comes after the previous match. "rap tim"
// fits "rapat tim teknis", but "tim rap" does not.
bool RecommendationEngine::inOrder(const QStringList &queryWords, const QStringList &titleWords)
{
    qsizetype position = 0;
    for (const QString &word : queryWords) {
        while (position < titleWords.size() && !titleWords.at(position).startsWith(word))
            ++position;
        if (position >= titleWords.size())
            return false;
        ++position;
    }
    return true;
}

QList<RecommendationEngine::TitleItem> RecommendationEngine::titles(NameStyle style) const
{
    // The lock is held while a style's list is built, so the list is built once per style.
    QMutexLocker locker(&m_titleIndexLock);
    auto &cached = m_titleIndex[size_t(style)];
    if (cached)
        return *cached;
    QList<TitleItem> items;
    QSet<QString> seen;
    for (const Index::Entry &indexed : m_index->entries) {
        const QString &title = indexed.titles[size_t(style)];
        const QString folded = TitleKey::folded(title);
        // Titles that fold to nothing or to a title already listed are skipped; the first entry
        // keeps the title.
        if (folded.isEmpty() || seen.contains(folded))
            continue;
        seen.insert(folded);
        TitleItem item;
        item.recommendation.id = indexed.entry.id;
        item.recommendation.entryID = indexed.entry.id;
        item.recommendation.title = title;
        item.recommendation.projectCategory = indexed.entry.project;
        item.recommendation.activityCategory = indexed.entry.workType;
        item.recommendation.source = RecommendationSource::dictionary;
        item.folded = folded;
        item.words = folded.split(u' ', Qt::SkipEmptyParts);
        item.frequency = indexed.entry.frequency;
        items.append(std::move(item));
    }
    cached = items;
    return items;
}

QList<ActivityRecommendation> RecommendationEngine::prefixSuggestions(const QString &typed, NameStyle style,
                                                                      const QStringList &preferredProjects,
                                                                      qsizetype limit) const
{
    // Fewer than two characters give no suggestions.
    const QString q = TitleKey::folded(typed);
    if (TextNormalizer::characterCount(q) < 2)
        return {};
    const QStringList queryWords = q.split(u' ', Qt::SkipEmptyParts);
    QSet<QString> preferred;
    for (const QString &project : preferredProjects)
        preferred.insert(TitleKey::folded(project));

    QList<ActivityRecommendation> candidates;
    const QList<TitleItem> items = titles(style);
    for (const TitleItem &item : items) {
        // A title the user has already typed in full has nothing to complete.
        if (item.folded == q)
            continue;
        double score = 0;
        // Tiers: a prefix scores 300, words in order 200, a substring 100. The bonuses add at most
        // 20 and 5, so the tiers never mix.
        if (item.folded.startsWith(q))
            score = 300;
        else if (inOrder(queryWords, item.words))
            score = 200;
        else if (item.folded.contains(q))
            score = 100;
        else
            continue;
        const QString p = TitleKey::folded(item.recommendation.projectCategory.value_or(QString()));
        if (preferred.contains(p) || p == u"lainnya")
            score += 20;
        else if (p == u"cuti")
            score += 12;
        score += std::min(logCount(item.frequency), 5.0);

        ActivityRecommendation candidate = item.recommendation;
        candidate.score = score;
        candidates.append(std::move(candidate));
    }
    // A stable sort keeps the title list's order among equal scores and titles.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const ActivityRecommendation &a, const ActivityRecommendation &b) {
                         return ScoreOrder::higherFirst(a.score, a.title, b.score, b.title);
                     });
    return candidates.mid(0, std::max<qsizetype>(limit, 0));
}

} // namespace Lumio
