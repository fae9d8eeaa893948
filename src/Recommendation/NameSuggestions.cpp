/*
 * Builds the JSON schema asked of a generation model: an object whose only property is "names", an
 * array of exactly three strings. It also parses the model's reply into NameSuggestions and
 * rebuilds that reply shape from stored names.
 */
#include "Recommendation/NameSuggestions.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace Lumio {

namespace {

Error malformed(const QString &detail)
{
    return makeError(ErrorCode::InvalidInput, u"Jawaban model tidak dapat dibaca."_s, detail);
}

} // namespace

QJsonObject NameSuggestions::generationSchema()
{
    const QJsonObject names{
        {u"type"_s, u"array"_s},
        {u"description"_s,
         u"Tiga nama aktivitas kerja dalam Bahasa Indonesia dengan gaya penulisan pengguna, urut dari yang paling tepat"_s},
        {u"items"_s, QJsonObject{{u"type"_s, u"string"_s}}},
        {u"minItems"_s, 3},
        {u"maxItems"_s, 3},
    };
    // "names" is required and any other property is refused.
    return QJsonObject{
        {u"type"_s, u"object"_s},
        {u"properties"_s, QJsonObject{{u"names"_s, names}}},
        {u"required"_s, QJsonArray{u"names"_s}},
        {u"additionalProperties"_s, false},
    };
}

// The parser does not enforce the count of three. Any number of strings is accepted in order, but
// one non-string value rejects the whole reply.
Result<NameSuggestions> NameSuggestions::fromGeneratedContent(const QJsonValue &content)
{
    if (!content.isObject())
        return malformed(u"answer is not an object"_s);
    const QJsonValue names = content.toObject().value(u"names"_s);
    if (!names.isArray())
        return malformed(u"\"names\" missing or not a list"_s);
    NameSuggestions answer;
    const QJsonArray list = names.toArray();
    for (const QJsonValue &name : list) {
        if (!name.isString())
            return malformed(u"\"names\" holds a value that is not text"_s);
        answer.names.append(name.toString());
    }
    return answer;
}

// Produces the same shape fromGeneratedContent reads.
QJsonValue NameSuggestions::generatedContent() const
{
    return QJsonObject{{u"names"_s, QJsonArray::fromStringList(names)}};
}

} // namespace Lumio
