#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// One known activity of the activity dictionary.
struct KnowledgeEntry
{
    QString id;
    std::optional<QString> category;
    std::optional<QString> project;
    std::optional<QString> keyword;
    std::optional<QString> meetingType;
    std::optional<QString> informal;
    QString formal; // the activity name, in noun form
    std::optional<QString> organic;
    std::optional<QString> verb;
    std::optional<QString> object;
    std::optional<QString> domain;
    std::optional<QString> workType; // the activity category
    std::optional<QString> channel;
    qint64 frequency = 0;

    friend bool operator==(const KnowledgeEntry &, const KnowledgeEntry &) = default;
};

} // namespace Lumio
