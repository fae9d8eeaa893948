/*
 * Builders for the recommendation tests: each fills only the fields a test names in a
 * KnowledgeEntry, KnowledgeSynonym, KnowledgeBase or LearnedPattern and leaves the rest
 * default-constructed. Text comes in as UTF-8 C strings, so accented fixtures can be written
 * inline.
 */
#pragma once

#include "Recommendation/KnowledgeBase.h"
#include "Recommendation/LearnedPattern.h"

namespace Lumio::Test {

// A dictionary entry with only what a test cares about.
inline KnowledgeEntry entry(const char *id, const char *formal, qint64 frequency = 0)
{
    KnowledgeEntry e;
    e.id = QString::fromUtf8(id);
    e.formal = QString::fromUtf8(formal);
    e.frequency = frequency;
    return e;
}

inline KnowledgeEntry withProject(KnowledgeEntry e, const char *project)
{
    e.project = QString::fromUtf8(project);
    return e;
}

inline KnowledgeSynonym synonym(const char *term, const char *normalized)
{
    KnowledgeSynonym s;
    // The term doubles as the synonym's id.
    s.id = QString::fromUtf8(term);
    s.term = QString::fromUtf8(term);
    s.normalized = QString::fromUtf8(normalized);
    return s;
}

inline KnowledgeBase dictionary(QList<KnowledgeEntry> entries, QList<KnowledgeSynonym> synonyms = {})
{
    KnowledgeBase base;
    base.entries = std::move(entries);
    base.synonyms = std::move(synonyms);
    return base;
}

inline LearnedPattern pattern(const char *uuid, const char *title, QStringList keywords, qint64 useCount = 1)
{
    LearnedPattern p;
    // QUuid::fromString gives a null QUuid for text it cannot parse, so a mistyped fixture id does
    // not fail here.
    p.id = QUuid::fromString(QLatin1String(uuid));
    p.title = QString::fromUtf8(title);
    p.keywords = std::move(keywords);
    p.useCount = useCount;
    return p;
}

} // namespace Lumio::Test
