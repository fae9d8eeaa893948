#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace Lumio {

// A contextual word-embedding model for Indonesian: one vector per token of
// a text. Called from any thread, possibly from several at once.
class EmbeddingModel
{
public:
    virtual ~EmbeddingModel() = default;

    // The length of the token vectors.
    virtual int dimension() const = 0;
    // The vectors of the text's tokens in text order, or nothing when the
    // model cannot embed the text.
    virtual std::optional<QList<QList<double>>> tokenVectors(const QString &text) const = 0;
};

// The platform's embedding model. No such model ships on Linux and none is
// downloaded, so it embeds nothing.
class SystemEmbeddingModel final : public EmbeddingModel
{
public:
    int dimension() const override { return 0; }
    std::optional<QList<QList<double>>> tokenVectors(const QString &) const override { return std::nullopt; }
};

} // namespace Lumio
