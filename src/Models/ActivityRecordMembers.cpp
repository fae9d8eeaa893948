/*
 * Maps the keys a record reads to slot numbers and holds one record's members while a reader walks
 * the record file. The reader calls slotOf() for each key it meets and stores the value with
 * set(), or with setLiteral() for the screen text. The record's fromJson then reads members by key
 * through value() and literal(), and clear() empties the slots before the next record. Both
 * lookups skip the binary search when keys come in the order seen before.
 */
#include "Models/ActivityRecordMembers.h"

#include <algorithm>
#include <array>

namespace Lumio {

namespace {

// Every key a record reads, in byte order: the order of our files.
constexpr auto recordKeys = [] {
    // Listed in field order, then sorted so that lower_bound can search it; a slot number is a
    // position in the sorted array, not in the field list.
    std::array<std::string_view, 49> keys{
        "id", "originalFileURL", "currentFileURL", "originalFilename", "currentFilename", "contentHash",
        "sourceContentHash", "periodKey", "fileSize", "pixelWidth", "pixelHeight", "activityDate", "dateSource",
        "dateNeedsConfirmation", "activityTitle", "activityCategory", "projectCategory", "ocrText",
        "ocrContentHash", "ocrMeetingContext", "recommendationCandidates", "selectedRecommendation",
        "renameStatus", "slackWorkspaceID", "slackChannelID", "slackMessageTS", "slackThreadTS",
        "slackMessagePermalink", "deliveryStatus", "lastDeliveryError", "slackFileID", "deliveryAttemptID",
        "deliveryAttemptedAt", "deliveryVerifiedAt", "deliveryMethod", "reportStatus", "botResponseText",
        "botResponseTS", "logTask", "loggedAt", "publishedEvidencePath", "publishedEvidenceCreated",
        "aiSuggestions", "aiSuggestionsKey", "googleFileID", "googleFileLink", "googleSheetSynced", "createdAt",
        "updatedAt"};
    std::sort(keys.begin(), keys.end());
    return keys;
}();
// Rejects a key listed twice at compile time, since lower_bound would always find only its first
// copy.
static_assert(std::adjacent_find(recordKeys.begin(), recordKeys.end()) == recordKeys.end());

int recordKeySlot(std::string_view key)
{
    const auto it = std::lower_bound(recordKeys.begin(), recordKeys.end(), key);
    // -1 for a key the table lacks, including a key that sorts after the last one.
    return it == recordKeys.end() || *it != key ? -1 : int(it - recordKeys.begin());
}

// The screen text is most of the file: it is kept as its literal.
constexpr std::string_view literalKey = "ocrText";

// Keys whose texts repeat across records: the month, categories, the chosen
// task, names suggested, and the chat-bot's workspace, channel and answers.
constexpr std::array<std::string_view, 13> repeatingKeys{
    "periodKey", "activityCategory", "projectCategory", "recommendationCandidates", "selectedRecommendation",
    "logTask", "aiSuggestions", "slackWorkspaceID", "slackChannelID", "lastDeliveryError",
    "botResponseText", "dateSource", "ocrMeetingContext"};

} // namespace

ActivityRecordMembers::ActivityRecordMembers()
    : m_slots(recordKeys.size()), m_repeats(recordKeys.size()), m_literalSlot(recordKeySlot(literalKey))
{
    // Every repeating key must be in recordKeys, because its slot is used as an index without a
    // check.
    for (const std::string_view key : repeatingKeys)
        m_repeats[std::size_t(recordKeySlot(key))] = true;
}

void ActivityRecordMembers::set(int slot, JsonNode value)
{
    // An earlier literal for the same key is dropped so that this later plain value wins.
    if (slot == m_literalSlot)
        m_literal.reset(); // of equal keys the last one counts
    m_slots[std::size_t(slot)] = std::move(value);
}

void ActivityRecordMembers::setLiteral(LazyText literal)
{
    // Empties the node for the same reason: the later literal wins over an earlier plain value.
    m_slots[std::size_t(m_literalSlot)] = JsonNode();
    m_literal = std::move(literal);
}

int ActivityRecordMembers::slotOf(std::string_view key)
{
    int slot = -1;
    // Fast path: after "activityCategory" is found at slot 0, m_next is 1, so a following
    // "activityDate" matches without a search.
    if (std::size_t(m_next) < recordKeys.size() && recordKeys[std::size_t(m_next)] == key)
        slot = m_next;
    else
        slot = recordKeySlot(key);
    // An unknown key leaves m_next as it is, so the expected key still holds after a foreign
    // member.
    if (slot >= 0)
        m_next = slot + 1;
    return slot;
}

std::string_view ActivityRecordMembers::expectedKey() const
{
    return std::size_t(m_next) < recordKeys.size() ? recordKeys[std::size_t(m_next)] : std::string_view();
}

void ActivityRecordMembers::clear()
{
    for (JsonNode &slot : m_slots) {
        // Only slots that were filled are reset.
        if (!slot.isUndefined())
            slot = JsonNode();
    }
    m_literal.reset();
    // m_asked is kept, so the next record reuses the order of value() calls learned so far.
    m_next = 0;
    m_askedNext = 0;
}

int ActivityRecordMembers::slotAskedFor(QLatin1StringView key) const
{
    const std::string_view name(key.data(), std::size_t(key.size()));
    if (m_askedNext < m_asked.size()) {
        const int expected = m_asked[m_askedNext];
        // A remembered -1 never matches here, so an unknown key is searched for again each time.
        if (expected >= 0 && recordKeys[std::size_t(expected)] == name) {
            ++m_askedNext;
            return expected;
        }
        // The order changed: the remembered slots from here on are dropped and the new one is
        // recorded in their place.
        m_asked.resize(m_askedNext);
    }
    const int slot = recordKeySlot(name);
    m_asked.push_back(slot);
    ++m_askedNext;
    return slot;
}

const JsonNode &ActivityRecordMembers::value(QLatin1StringView key) const
{
    const int slot = slotAskedFor(key);
    // Only debug builds stop here; other builds return the shared undefined node.
    Q_ASSERT_X(slot >= 0, "ActivityRecordMembers", "a record key missing from recordKeys");
    static const JsonNode undefined;
    return slot >= 0 ? m_slots[std::size_t(slot)] : undefined;
}

const LazyText *ActivityRecordMembers::literal(QLatin1StringView key) const
{
    // Only the screen-text key can have a literal; any other key, or no kept literal, gives null.
    if (!m_literal || key != QLatin1StringView(literalKey.data(), qsizetype(literalKey.size())))
        return nullptr;
    return &m_literal;
}

} // namespace Lumio
