/*
 * Tests the JSON form of MeetingDateContext and its TextDateMatch entries. meetingDates and
 * ignoredOtherContent are written even for an empty context, a missing year writes no key, and a
 * full context reads back equal. Reading fails on an unknown app, a missing required key, a date
 * without a day, or a month given as text.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include "Models/MeetingDateContext.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace MeetingDateContextTests {

class TestMeetingDateContext : public QObject
{
    Q_OBJECT

private slots:
    void writesOnlyPresentKeys()
    {
        const QJsonObject empty = MeetingDateContext{}.toJson();
        QCOMPARE(empty.keys(), (QStringList{QStringLiteral("ignoredOtherContent"), QStringLiteral("meetingDates")}));
        const TextDateMatch noYear{std::nullopt, 3, 15, false};
        QVERIFY(!noYear.toJson().contains(QStringLiteral("year")));
    }

    void roundTrips()
    {
        // A context with an app, one dated and one yearless match, and ignoredOtherContent set
        // reads back as an equal optional.
        MeetingDateContext context{MeetingApp::zoom, {TextDateMatch{2026, 3, 15, false}, TextDateMatch{std::nullopt, 4, 1, false}}, true};
        QCOMPARE(MeetingDateContext::fromJson(context.toJson()), std::optional(context));
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("unknown app") << QByteArray(R"({"app":"jitsi","meetingDates":[],"ignoredOtherContent":false})");
        QTest::newRow("no ignoredOtherContent") << QByteArray(R"({"meetingDates":[]})");
        QTest::newRow("no meetingDates") << QByteArray(R"({"ignoredOtherContent":true})");
        QTest::newRow("date without day") << QByteArray(R"({"meetingDates":[{"month":3,"isLabeled":false}],"ignoredOtherContent":true})");
        QTest::newRow("month as text") << QByteArray(R"({"meetingDates":[{"month":"3","day":1,"isLabeled":false}],"ignoredOtherContent":true})");
    }
    void rejects()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!MeetingDateContext::fromJson(QJsonDocument::fromJson(json).object()));
    }

    void readsMissingYearAsAbsent()
    {
        // A missing year reads as absent rather than failing, unlike a missing day, which the
        // rejection table requires.
        const auto match = TextDateMatch::fromJson(QJsonDocument::fromJson(R"({"month":3,"day":1,"isLabeled":true})").object());
        QVERIFY(match);
        QCOMPARE(match->year, std::nullopt);
        QVERIFY(match->isLabeled);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestMeetingDateContext)

} // namespace MeetingDateContextTests
#include "TestMeetingDateContext.moc"
