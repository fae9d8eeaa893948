#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>

#include "Utils/Result.h"
#include "Recommendation/KnowledgeEntry.h"
#include "Recommendation/KnowledgeSynonym.h"

namespace Lumio {

class ResourceLocator;

// The read-only activity dictionary shipped with the program.
struct KnowledgeBase
{
    std::optional<QString> source;
    QList<KnowledgeEntry> entries;
    QList<KnowledgeSynonym> synonyms;

    // Decodes the whole dictionary or nothing: a required field that is
    // missing, null or of the wrong type anywhere makes it undecodable.
    static Result<KnowledgeBase> fromJson(const QByteArray &json);
    QByteArray toJson() const;

    // Reads "ActivityKnowledgeBase.json" from the deployment folder or the
    // copy built into the program.
    static Result<KnowledgeBase> load(const ResourceLocator &resources);

    friend bool operator==(const KnowledgeBase &, const KnowledgeBase &) = default;
};

} // namespace Lumio
