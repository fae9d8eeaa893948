/*
 * Checks the text JsonWriter produces, not just its parsed value. Object keys come out sorted and
 * slashes are written as \/. Doubles and 64-bit integers survive a round trip exactly. Control
 * characters get escapes while non-ASCII text stays raw UTF-8.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "Core/JsonWriter.h"

using namespace Lumio;

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesSortedKeysAndEscapedSlashes()
    {
        QJsonObject inner{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QStringLiteral("file:///x/y.png")}};
        QJsonObject outer{{QStringLiteral("z"), inner}, {QStringLiteral("m"), QJsonArray{}}};
        const QByteArray text = JsonWriter::write(outer);
        QVERIFY(text.indexOf("\"m\"") < text.indexOf("\"z\""));
        QVERIFY(text.indexOf("\"a\"") < text.indexOf("\"b\""));
        // Each slash in the string value must appear as the two characters \/; the parse on the
        // next line shows the escaping loses nothing.
        QVERIFY(text.contains(R"(file:\/\/\/x\/y.png)"));
        QCOMPARE(QJsonDocument::fromJson(text).object(), outer);
    }

    void numbersRoundTrip_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("date with fraction") << 787654321.123456789;
        QTest::newRow("negative") << -12.5;
        QTest::newRow("tiny") << 1e-300;
        QTest::newRow("third") << 1.0 / 3.0;
    }
    void numbersRoundTrip()
    {
        QFETCH(double, value);
        const QByteArray text = JsonWriter::write(QJsonArray{value});
        QCOMPARE(QJsonDocument::fromJson(text).array().at(0).toDouble(), value);
    }

    void largeIntegersStayExact()
    {
        // This value cannot be held exactly by a double, so the text must carry the exact digits
        // rather than the rounded 9007199254740992.
        const qint64 big = 9007199254740993LL; // 2^53 + 1
        const QByteArray text = JsonWriter::write(QJsonArray{QJsonValue(big)});
        QVERIFY(text.contains("9007199254740993"));
    }

    void controlCharactersAreEscaped()
    {
        const QByteArray text = JsonWriter::writeString(QString::fromUtf8("a\x01\"\\\n\u00e9"));
        QCOMPARE(text, QByteArray("\"a\\u0001\\\"\\\\\\n\xc3\xa9\""));
    }
};

// Generates a main that runs every private slot above with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestJsonWriter)
#include "TestJsonWriter.moc"
