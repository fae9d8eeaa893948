#pragma once

#include <optional>

#include <QString>

namespace Lumio {

// A wording seen on screens (term) and the wording it stands for.
struct KnowledgeSynonym
{
    QString id;
    std::optional<QString> type;
    QString term;
    QString normalized;
    std::optional<QString> relation;

    friend bool operator==(const KnowledgeSynonym &, const KnowledgeSynonym &) = default;
};

} // namespace Lumio
