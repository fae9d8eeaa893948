#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringView>

namespace Lumio {

// Record states. The text of each case is its name and is what the record
// file holds, so the names below are part of the file format.

enum class RenameStatus { original, renamed };
enum class DateSource { filename, exif, fileCreation, manual };
enum class DeliveryStatus { notSent, queued, sending, delivered, deliveryUncertain };
enum class DeliveryMethod { api, manual, desktop };
enum class ReportStatus {
    notStarted,
    awaitingManualSubmission,
    submissionUnconfirmed,
    awaitingBotResponse,
    success,
    failed,
    needsVerification,
};

template<typename E>
struct EnumNames;

template<>
struct EnumNames<RenameStatus>
{
    static constexpr std::array<const char16_t *, 2> names{u"original", u"renamed"};
};
template<>
struct EnumNames<DateSource>
{
    static constexpr std::array<const char16_t *, 4> names{u"filename", u"exif", u"fileCreation", u"manual"};
};
template<>
struct EnumNames<DeliveryStatus>
{
    static constexpr std::array<const char16_t *, 5> names{u"notSent", u"queued", u"sending", u"delivered",
                                                           u"deliveryUncertain"};
};
template<>
struct EnumNames<DeliveryMethod>
{
    static constexpr std::array<const char16_t *, 3> names{u"api", u"manual", u"desktop"};
};
template<>
struct EnumNames<ReportStatus>
{
    static constexpr std::array<const char16_t *, 7> names{u"notStarted",          u"awaitingManualSubmission",
                                                           u"submissionUnconfirmed", u"awaitingBotResponse",
                                                           u"success",             u"failed",
                                                           u"needsVerification"};
};

// The stored text of a case.
template<typename E>
QString enumToString(E value)
{
    return QString::fromUtf16(EnumNames<E>::names.at(static_cast<std::size_t>(value)));
}

// The case whose name equals text exactly (case-sensitive, no trimming).
template<typename E>
std::optional<E> enumFromString(QStringView text)
{
    const auto &names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == QStringView(names[i]))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every case in declaration order.
template<typename E>
constexpr auto allCases()
{
    std::array<E, EnumNames<E>::names.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

} // namespace Lumio
