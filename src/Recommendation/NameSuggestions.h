#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include "Utils/Result.h"

namespace Lumio {

// The structured answer the language model fills: three activity names,
// best first.
struct NameSuggestions
{
    QStringList names;

    // The answer's JSON Schema: one property "names", a list of exactly
    // three texts, with the description the model is given.
    static QJsonObject generationSchema();
    // Reads generated content: an object whose "names" is a list of texts.
    // Anything else is an error (a malformed answer); the count is not
    // checked here.
    static Result<NameSuggestions> fromGeneratedContent(const QJsonValue &content);
    QJsonValue generatedContent() const;

    friend bool operator==(const NameSuggestions &, const NameSuggestions &) = default;
};

} // namespace Lumio
