#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// One request to a language model: a fresh session (no earlier turns) that
// follows the instructions, reads the prompt and fills the schema.
struct GenerationRequest
{
    QString instructions;
    QString prompt;
    QJsonObject schema;               // JSON Schema of the answer
    bool includeSchemaInPrompt = true; // the model is shown the schema too
    bool greedy = true;               // deterministic decoding, no token limit

    friend bool operator==(const GenerationRequest &, const GenerationRequest &) = default;
};

// An on-device language model.
class LanguageModel
{
public:
    virtual ~LanguageModel() = default;

    // Whether requests can be made now; read afresh on every call.
    virtual bool isAvailable() const = 0;
    // Answers one request with the generated content, or an error (refusal,
    // failure). Blocks until the answer is there: called on a worker thread,
    // one request at a time.
    virtual Result<QJsonValue> respond(const GenerationRequest &request) = 0;
};

// The platform's language model. No on-device model ships on Linux and none
// is downloaded, so it is never available.
class SystemLanguageModel final : public LanguageModel
{
public:
    bool isAvailable() const override { return false; }
    Result<QJsonValue> respond(const GenerationRequest &) override
    {
        return makeError(ErrorCode::Unavailable, QStringLiteral("Model on-device belum tersedia."));
    }
};

} // namespace Lumio
