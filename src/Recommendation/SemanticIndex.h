#pragma once

#include <memory>
#include <optional>

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace Lumio {

class EmbeddingModel;

// Compares short texts by meaning: one unit-length sentence vector per text
// (the normalised mean of the model's token vectors), remembered for the
// index's life. Every operation may run on any thread.
class SemanticIndex
{
public:
    static constexpr qsizetype maxCharacters = 600;

    // model may be null: then no text has a vector.
    explicit SemanticIndex(std::unique_ptr<const EmbeddingModel> model);
    ~SemanticIndex();
    Q_DISABLE_COPY_MOVE(SemanticIndex)

    // The sentence vector of text, or nothing (a blank text, no model, a
    // failed embedding, no tokens). Only vectors are cached, never failures.
    std::optional<QList<float>> vector(const QString &text);
    // At most limit candidates, most similar to query first (dot product of
    // the vectors); candidates without a vector are left out, and equal
    // scores keep their given order. Empty when query has no vector.
    QStringList closest(const QStringList &candidates, const QString &query, qsizetype limit);

    // The text a vector is computed from and cached under: line feeds
    // become spaces, then the first maxCharacters characters.
    static QString prepared(const QString &text);

private:
    std::unique_ptr<const EmbeddingModel> m_model;
    QHash<QString, QList<float>> m_cache; // guarded by m_lock
    QMutex m_lock;
};

} // namespace Lumio
