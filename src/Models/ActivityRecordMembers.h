#pragma once

#include <string_view>
#include <vector>

#include <QLatin1StringView>

#include "Utils/JsonNode.h"

namespace Lumio {

// The members of one record object, gathered by a reader that walks the
// record file itself: each member a record reads, by key, with its value as
// the tree reader reads it. Of equal keys the last one counts.
class ActivityRecordMembers
{
public:
    ActivityRecordMembers();

    // The place of a key that a record reads; -1 for any other key. Keys met
    // in the order our files write them are found without a search.
    int slotOf(std::string_view key);
    void set(int slot, JsonNode value) { m_slots[std::size_t(slot)] = std::move(value); }
    // Forgets every member, for the next record.
    void clear();

    // The member's value; an undefined node when the record has none.
    const JsonNode &value(QLatin1StringView key) const;

private:
    std::vector<JsonNode> m_slots;
    int m_next = 0; // where the next key in file order is expected
};

} // namespace Lumio
