#pragma once

#include <string_view>
#include <vector>

#include <QLatin1StringView>

#include "Utils/JsonNode.h"
#include "Utils/LazyText.h"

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
    // The key that comes next in the order our files write them; empty
    // after the last.
    std::string_view expectedKey() const;
    void set(int slot, JsonNode value);
    // Whether the slot keeps a string as its literal (see LazyText), and
    // that literal.
    bool keepsLiteral(int slot) const { return slot == m_literalSlot; }
    void setLiteral(LazyText literal);
    // Whether the slot's values tend to repeat from record to record (a
    // period key, a category, a task), so that equal texts may be shared.
    bool repeats(int slot) const { return m_repeats[std::size_t(slot)]; }
    // Forgets every member, for the next record.
    void clear();

    // The member's value; an undefined node when the record has none.
    const JsonNode &value(QLatin1StringView key) const;
    // The literal the reader kept for the key, if it kept one.
    const LazyText *literal(QLatin1StringView key) const;

private:
    int slotAskedFor(QLatin1StringView key) const;

    std::vector<JsonNode> m_slots;
    std::vector<bool> m_repeats;
    // The slots in the order value() was asked for them by the record
    // before: a record's reader asks in the same order every time.
    mutable std::vector<int> m_asked;
    mutable std::size_t m_askedNext = 0;
    LazyText m_literal;
    int m_literalSlot;
    int m_next = 0; // where the next key in file order is expected
};

} // namespace Lumio
