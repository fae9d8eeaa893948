/*
 * Checks JsonWriter output: object keys come out sorted and slashes escaped, doubles and 64-bit
 * integers survive, long strings are sliced without splitting surrogate pairs or escapes, lone
 * surrogates turn into U+FFFD, and control characters are escaped. Output is checked by reading it
 * back with QJsonDocument or by exact bytes.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "Support/TestMain.h"
#include "Utils/JsonWriter.h"

using namespace Lumio;

namespace JsonWriterTests {

class TestJsonWriter : public QObject
{
    Q_OBJECT

private slots:
    void writesSortedKeysAndEscapedSlashes()
    {
        QJsonObject inner{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QStringLiteral("file:///x/y.png")}};
        QJsonObject outer{{QStringLiteral("z"), inner}, {QStringLiteral("m"), QJsonArray{}}};
        const QByteArray text = JsonWriter::write(outer);
        // Keys were given as z before m and b before a, so their byte positions show that both
        // levels were sorted.
        QVERIFY(text.indexOf("\"m\"") < text.indexOf("\"z\""));
        QVERIFY(text.indexOf("\"a\"") < text.indexOf("\"b\""));
        // Each slash is written as \/, which QJsonDocument still reads back to the same object.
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
        const qint64 big = 9007199254740993LL; // 2^53 + 1
        const QByteArray text = JsonWriter::write(QJsonArray{QJsonValue(big)});
        // The digits must appear verbatim; passing through a double would print 9007199254740992.
        QVERIFY(text.contains("9007199254740993"));
    }

    // Long strings are written in slices; characters of several bytes and
    // escapes must come out whole wherever a slice ends.
    void longStringsRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        const QString a4095(4095, u'a');
        // 4095 letters put the pair's two halves at positions 4095 and 4096, across the slice end
        // the row is named for.
        QTest::newRow("pair across a slice end") << a4095 + QStringLiteral("\U0001F600 b");
        QTest::newRow("pair at a slice end") << a4095.chopped(1) + QStringLiteral("\U0001F600");
        QTest::newRow("escape at a slice end") << a4095 + QStringLiteral("/\n\"x");
        QTest::newRow("two-byte letters") << QStringLiteral("caf\u00e9 ").repeated(2000);
        QTest::newRow("mixed") << QStringLiteral("Rapat \u2014 \"tim\"\t/\\ \U0001F600 \u0001\n").repeated(700);
    }
    void longStringsRoundTrip()
    {
        QFETCH(QString, text);
        const QByteArray json = JsonWriter::write(QJsonArray{text});
        QCOMPARE(QJsonDocument::fromJson(json).array().at(0).toString(), text);
        // The array output's content between its first and last quote, quoted again, must equal
        // writeString's bytes, so both paths escape alike.
        QCOMPARE(JsonWriter::writeString(text), "\"" + json.mid(json.indexOf('"') + 1, json.lastIndexOf('"') - json.indexOf('"')));
    }

    void loneSurrogateBecomesReplacement()
    {
        const QString text = QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b");
        // The unpaired high surrogate becomes EF BF BD, the UTF-8 form of U+FFFD, while the
        // letters around it are kept.
        QCOMPARE(JsonWriter::writeString(text), QByteArray("\"a\xef\xbf\xbd" "b\""));
    }

    void controlCharactersAreEscaped()
    {
        const QByteArray text = JsonWriter::writeString(QString::fromUtf8("a\x01\"\\\n\u00e9"));
        QCOMPARE(text, QByteArray("\"a\\u0001\\\"\\\\\\n\xc3\xa9\""));
    }
};

LUMIO_TEST_GUILESS_MAIN(TestJsonWriter)

} // namespace JsonWriterTests
#include "TestJsonWriter.moc"
