#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// The balance of one leave policy as the HR service reports it.
struct TalentaBalance
{
    QString policyID;
    QString policyName;
    double balance = 0;
    std::optional<double> total;

    friend bool operator==(const TalentaBalance &, const TalentaBalance &) = default;
};

// One row of the HR attendance log.
struct TalentaDay
{
    QString dayKey;
    // Empty when the log shows none; "dayoff" in any case marks a day off.
    QString shift;
    std::optional<QString> scheduleIn;
    std::optional<QString> scheduleOut;
    std::optional<QString> clockIn;
    std::optional<QString> clockOut;
    std::optional<QString> attendanceCode;
    std::optional<QString> timeOffCode;

    bool isDayOff() const;
    // Minutes since midnight of an "hh:mm" text; nothing for anything else.
    static std::optional<int> minutes(const std::optional<QString> &text);

    friend bool operator==(const TalentaDay &, const TalentaDay &) = default;
};

// One day of time off taken, from the time-off history.
struct TalentaTimeOffTaken
{
    QString code;
    QString dayKey;
    double days = 1.0;

    friend bool operator==(const TalentaTimeOffTaken &, const TalentaTimeOffTaken &) = default;
};

// Everything read from the HR service. A snapshot with an employee ID counts
// as connected.
struct TalentaSnapshot
{
    // Employee IDs are whole numbers a JSON number holds exactly, so that
    // every ID taken in is written and read back the same.
    static constexpr qint64 maxEmployeeID = (qint64(1) << 53) - 1;
    static constexpr bool isValidEmployeeID(qint64 id) { return id >= -maxEmployeeID && id <= maxEmployeeID; }

    std::optional<qint64> employeeID;
    std::optional<QString> companyName;
    std::optional<QDateTime> syncedAt;
    QList<TalentaBalance> balances;
    QMap<QString, TalentaDay> days;
    QList<TalentaTimeOffTaken> timeOffTaken;
    std::optional<QDateTime> timeOffSyncedAt;

    // Days taken under one leave policy in one calendar year.
    double taken(const QString &policyName, int year) const;

    // The file form: compact, keys sorted, dates in UTC whole seconds.
    QByteArray toJson() const;
    // Tolerant reading: absent or null members take their empty value; a
    // member of the wrong type or a record lacking a required one fails.
    static Result<TalentaSnapshot> fromJson(const QByteArray &data);

    friend bool operator==(const TalentaSnapshot &, const TalentaSnapshot &) = default;
};

} // namespace Lumio
