/*
 * Tests the string helpers for the status enums. enumFromString must match names exactly, with
 * case and spaces counted. allCases must list each enumerator in declaration order, and every name
 * enumToString produces must parse back to the same value.
 */
#include <QTest>

#include "Models/StatusEnums.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace StatusEnumsTests {

class TestStatusEnums : public QObject
{
    Q_OBJECT

private slots:
    void fromStringIsExact()
    {
        QCOMPARE(enumFromString<ReportStatus>(u"success"), std::optional(ReportStatus::success));
        QCOMPARE(enumFromString<ReportStatus>(u"Success"), std::nullopt);
        QCOMPARE(enumFromString<DateSource>(u"fileCreation"), std::optional(DateSource::fileCreation));
        QCOMPARE(enumFromString<DateSource>(u"filecreation"), std::nullopt);
        QCOMPARE(enumFromString<RenameStatus>(u" renamed"), std::nullopt);
    }

    void allCasesInDeclarationOrder()
    {
        const auto delivery = allCases<DeliveryStatus>();
        // Fixed counts pin the enumerator totals, so adding or removing a case fails here until
        // the expected lists are updated.
        QCOMPARE(delivery.size(), std::size_t(5));
        QCOMPARE(enumToString(delivery.back()), QStringLiteral("deliveryUncertain"));
        const auto report = allCases<ReportStatus>();
        QCOMPARE(report.size(), std::size_t(7));
        QStringList names;
        for (const auto status : report)
            names << enumToString(status);
        QCOMPARE(names, (QStringList{QStringLiteral("notStarted"), QStringLiteral("awaitingManualSubmission"),
                                     QStringLiteral("submissionUnconfirmed"), QStringLiteral("awaitingBotResponse"),
                                     QStringLiteral("success"), QStringLiteral("failed"),
                                     QStringLiteral("needsVerification")}));
        // Round trip over every case: a name that enumToString produces but enumFromString rejects
        // fails here.
        for (const auto status : report)
            QCOMPARE(enumFromString<ReportStatus>(enumToString(status)), std::optional(status));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestStatusEnums)

} // namespace StatusEnumsTests
#include "TestStatusEnums.moc"
