/*
 * Embeds a text by summing the model's token vectors into one vector of the model's dimension and
 * scaling it to unit length, and ranks candidates by the dot product with a query's vector.
 * vector() looks in the cache under the lock, runs the model without it and stores the result, so
 * a repeated text is normally embedded only once. closest() calls vector() once for the query and
 * once for each candidate, so candidates share the same cache.
 */
#include "Recommendation/SemanticIndex.h"

#include <algorithm>
#include <cmath>

#include <QMutexLocker>

#include "Recommendation/EmbeddingModel.h"
#include "Recommendation/Graphemes.h"

namespace Lumio {

namespace {

bool isBlank(const QString &text)
{
    // Spaces and tabs only: a line break is not blank here.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; });
}

double dot(const QList<float> &a, const QList<float> &b)
{
    // Vectors of different lengths are compared over their common leading components only.
    const qsizetype n = std::min(a.size(), b.size());
    double sum = 0;
    for (qsizetype i = 0; i < n; ++i)
        sum += double(a.at(i)) * double(b.at(i));
    return sum;
}

} // namespace

SemanticIndex::SemanticIndex(std::unique_ptr<const EmbeddingModel> model) : m_model(std::move(model))
{
}

SemanticIndex::~SemanticIndex() = default;

QString SemanticIndex::prepared(const QString &text)
{
    QString flat = text;
    flat.replace(u'\n', u' ');
    return Graphemes::left(flat, maxCharacters);
}

std::optional<QList<float>> SemanticIndex::vector(const QString &text)
{
    const QString key = prepared(text);
    if (isBlank(key))
        return std::nullopt;
    {
        QMutexLocker locker(&m_lock);
        if (const auto cached = m_cache.constFind(key); cached != m_cache.constEnd())
            return *cached;
    }
    if (!m_model)
        return std::nullopt;

    // The model works outside the lock: two callers may embed the same new
    // text at once, and the later store stands.
    const auto tokens = m_model->tokenVectors(key);
    if (!tokens || tokens->isEmpty())
        return std::nullopt;
    // A negative model dimension becomes zero and gives an empty vector; token components past the
    // dimension are ignored, and shorter tokens add only to the leading components.
    const int dimension = std::max(m_model->dimension(), 0);
    QList<float> sum(dimension, 0.0f);
    for (const QList<double> &token : *tokens) {
        const qsizetype n = std::min<qsizetype>(dimension, token.size());
        for (qsizetype i = 0; i < n; ++i)
            sum[i] += float(token.at(i));
    }
    float squares = 0;
    for (const float component : std::as_const(sum))
        squares += component * component;
    // An all-zero sum is stored as it is, because dividing by a zero length would turn every
    // component into NaN.
    if (squares > 0) {
        const float length = std::sqrt(squares);
        for (float &component : sum)
            component /= length;
    }

    QMutexLocker locker(&m_lock);
    m_cache.insert(key, sum);
    return sum;
}

QStringList SemanticIndex::closest(const QStringList &candidates, const QString &query, qsizetype limit)
{
    const auto target = vector(query);
    if (!target || limit <= 0)
        return {};
    struct Scored
    {
        QString text;
        double score;
    };
    QList<Scored> scored;
    for (const QString &candidate : candidates) {
        if (const auto v = vector(candidate))
            scored.append({candidate, dot(*target, *v)});
    }

    // A score that is not a number cannot be ordered: its candidate keeps
    // its place, and the others are sorted around it.
    QList<Scored> comparable;
    for (const Scored &entry : std::as_const(scored)) {
        if (!std::isnan(entry.score))
            comparable.append(entry);
    }
    std::stable_sort(comparable.begin(), comparable.end(),
                     [](const Scored &a, const Scored &b) { return a.score > b.score; });
    QStringList ordered;
    // next moves only on non-NaN entries, and comparable holds exactly those, so each non-NaN slot
    // in scored takes the next sorted entry. Example: scores 0.2, NaN, 0.9 give the 0.9 text, the
    // NaN text, then the 0.2 text.
    auto next = comparable.cbegin();
    for (const Scored &entry : std::as_const(scored))
        ordered.append(std::isnan(entry.score) ? entry.text : (next++)->text);
    // mid with a limit past the end returns the whole list.
    return ordered.mid(0, limit);
}

} // namespace Lumio
