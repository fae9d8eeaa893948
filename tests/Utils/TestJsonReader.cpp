/*
 * Tests JsonReader against reference behaviour: valid texts must parse to the same QJsonValue that
 * QJsonDocument produces, text from JsonWriter must read back equal, and malformed texts must fail
 * with ErrorCode::Corrupt. The tree parser must keep integers beyond double precision exact. A
 * seeded random test builds string literals and demands that checkString agrees with readString on
 * acceptance and length, and with JsonWriter::writeString on whether the bytes are exactly what
 * the writer would produce.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTest>

#include "Support/TestMain.h"
#include "Utils/JsonReader.h"
#include "Utils/JsonWriter.h"

using namespace Lumio;

namespace JsonReaderTests {

class TestJsonReader : public QObject
{
    Q_OBJECT

private slots:
    // Valid texts read to what QJsonDocument makes of them.
    void readsLikeQJsonDocument_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("nested") << QByteArray("{\"a\":[1,2.5,-0.125e2,true,false,null],\"b\":{\"c\":\"d\"},\"\":{}}");
        QTest::newRow("white space") << QByteArray(" \r\n\t[ 1 , { } , [ ] ]\n");
        QTest::newRow("escapes")
            << QByteArray("[\"\\\" \\\\ \\/ \\b \\f \\n \\r \\t \\u00e9 \\u20AC \\ud83d\\ude00 \\u0000\"]");
        QTest::newRow("UTF-8") << QByteArray("[\"caf\xc3\xa9 \xe2\x80\x94 \xf0\x9f\x98\x80\", \"\xc3\xa9\\n\"]");
        // QJsonDocument keeps the last value of a repeated key, so the reader must also let the
        // later "k" replace the earlier one.
        QTest::newRow("duplicate key, last wins") << QByteArray("{\"k\":1,\"k\":2}");
        // The smallest and largest 64-bit integers, one past the largest, and a huge double check
        // that the reader treats the edges of the integer range the way QJsonDocument does.
        QTest::newRow("big numbers") << QByteArray("[9223372036854775807,-9223372036854775808,9223372036854775808,1e300]");
        QTest::newRow("key order") << QByteArray("{\"b\":1,\"B\":2,\"a\":3,\"\xc3\xa9\":4}");
    }
    void readsLikeQJsonDocument()
    {
        QFETCH(QByteArray, text);
        const auto value = JsonReader::parse(text);
        QVERIFY2(value, qPrintable(value ? QString() : value.error().detail));
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonValue expected = document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
        QCOMPARE(*value, expected);
    }

    void integersStayExact()
    {
        // 9007199254740993 is one more than a double can hold exactly, so a reader that went
        // through double would give 9007199254740992 here.
        const auto value = JsonReader::parseTree("[9007199254740993, 1.0, 1.5, -0]");
        QVERIFY(value);
        const auto &elements = value->elements();
        QCOMPARE(elements.at(0).toInteger(), 9007199254740993LL);
        // toInteger takes a fallback: 1.0 has no fraction and gives 1, 1.5 gives the fallback -1
        // while still reporting isDouble, and -0 gives 0.
        QCOMPARE(elements.at(1).toInteger(-1), 1);
        QCOMPARE(elements.at(2).toInteger(-1), -1);
        QVERIFY(elements.at(2).isDouble());
        QCOMPARE(elements.at(3).toInteger(-1), 0);
    }

    void readsWhatJsonWriterWrites()
    {
        QString text;
        // 3000 copies make a long string mixing quotes, slashes, a tab, a backslash, non-ASCII
        // text, an emoji and a raw U+0001, so both escaped and raw output of the writer is read
        // back.
        for (int i = 0; i < 3000; ++i)
            text += QStringLiteral("Rapat \"tim\" / https://x.y/z\t\\ caf\u00e9 \U0001F600\n\u0001");
        const QJsonObject object{{QStringLiteral("text"), text},
                                 {QStringLiteral("date"), 795259845.123456789},
                                 {QStringLiteral("size"), QJsonValue(qint64(9007199254740993LL))}};
        const auto value = JsonReader::parse(JsonWriter::write(object));
        QVERIFY(value);
        QCOMPARE(value->toObject(), object);
    }

    // checkString takes a literal exactly when readString does, ends it where
    // readString does, and knows whether the writer would write these very
    // bytes. Literals are strung together from escapes, slashes, non-ASCII
    // text and the odd fault, long enough to cross the 64-byte blocks the
    // check reads at every offset.
    void checkStringAgreesWithReadString()
    {
        const QList<QByteArray> pieces{
            "a",        "Rapat koordinasi tim humas ", "\\n",     "\\\\",          "\\\"",    "\\/",
            "/",        "\\t",                         "\\b",     "\\u0001",       "\\u001f", "\\u001F",
            "\\u000a",  "\\u0041",                     "\\u00e9", "\\ud83d\\ude00", "\xc3\xa9", "\xf0\x9f\x98\x80",
            "\\\\\\\\", "\\\\\\n",                     "0123456789abcdefghijklmnopqrstuvwxyz0123456789"};
        const QList<QByteArray> faults{"\\x", "\x01", "\\ud83d", "\\ude00", "\xff", "\xc3", "\\u12", "\\\x01"};
        // After the closing quote: nothing there may count.
        const QByteArray tail = " ,\"x\\q\x01\xff/\"";
        // The fixed seed makes all 20000 rounds the same on every run, so a failure replays.
        QRandomGenerator random(23);
        int accepted = 0;
        for (int round = 0; round < 20000; ++round) {
            QByteArray body;
            const int count = int(random.bounded(40));
            for (int n = 0; n < count; ++n) {
                // About one piece in 150 is a fault, so most literals are valid but some carry a
                // bad escape, a lone surrogate, a raw control byte or broken UTF-8.
                const bool fault = random.bounded(150) == 0;
                body += fault ? faults.at(random.bounded(faults.size())) : pieces.at(random.bounded(pieces.size()));
            }
            const QByteArray literal = '"' + body + '"';
            // Odd rounds add text after the closing quote that holds escapes and faults of its
            // own, so a scan that ran past the quote would be caught.
            const QByteArray text = literal + (round % 2 ? tail : QByteArray());
            const auto read = JsonReader::readString(text);
            const auto check = JsonReader::checkString(text);
            QVERIFY2(read.has_value() == check.has_value(), text.constData());
            if (!check)
                continue;
            ++accepted;
            QCOMPARE(check->length, literal.size());
            // A literal can be valid yet differ from what the writer emits for the decoded text;
            // asWritten must be true only when writing it again gives the same bytes.
            QCOMPARE(check->asWritten, JsonWriter::writeString(*read) == literal);
        }
        // Guards against inputs that nearly all fail, which would let the comparisons above pass
        // while checking almost nothing.
        QVERIFY(accepted > 5000);

        // Where the string ends, or an escape starts, at the edge of a block.
        for (int offset = 55; offset < 75; ++offset) {
            const QByteArray plain(offset, 'x');
            for (const QByteArray &ending : {QByteArray("\""), QByteArray("\\\"x\""), QByteArray("\\\\\""),
                                             QByteArray("\\u0001\""), QByteArray("\\/\\n\"")}) {
                const QByteArray literal = '"' + plain + ending;
                const auto check = JsonReader::checkString(literal + tail);
                QVERIFY2(check, literal.constData());
                QCOMPARE(check->length, literal.size());
                QVERIFY(check->asWritten);
            }
            // A trailing backslash, or input that ends with no closing quote, must fail even at a
            // block edge.
            QVERIFY(!JsonReader::checkString('"' + plain + '\\'));
            QVERIFY(!JsonReader::checkString('"' + plain));
        }
    }

    void rejects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("only space") << QByteArray("  \n");
        QTest::newRow("truncated object") << QByteArray("{\"a\":1,");
        QTest::newRow("truncated string") << QByteArray("[\"abc");
        QTest::newRow("trailing data") << QByteArray("{} x");
        QTest::newRow("two values") << QByteArray("{}{}");
        QTest::newRow("trailing comma in array") << QByteArray("[1,]");
        QTest::newRow("trailing comma in object") << QByteArray("{\"a\":1,}");
        QTest::newRow("key not a string") << QByteArray("{a:1}");
        QTest::newRow("missing colon") << QByteArray("{\"a\" 1}");
        QTest::newRow("single quotes") << QByteArray("['a']");
        QTest::newRow("leading zero") << QByteArray("[01]");
        QTest::newRow("bare fraction") << QByteArray("[.5]");
        QTest::newRow("dot without digits") << QByteArray("[1.]");
        QTest::newRow("plus sign") << QByteArray("[+1]");
        QTest::newRow("exponent without digits") << QByteArray("[1e]");
        QTest::newRow("infinite number") << QByteArray("[1e999]");
        QTest::newRow("bad literal") << QByteArray("[tru]");
        QTest::newRow("bad escape") << QByteArray("[\"\\x\"]");
        QTest::newRow("short unicode escape") << QByteArray("[\"\\u12\"]");
        QTest::newRow("lone high surrogate") << QByteArray("[\"\\ud83d x\"]");
        QTest::newRow("lone low surrogate") << QByteArray("[\"\\ude00\"]");
        QTest::newRow("raw line break") << QByteArray("[\"a\nb\"]");
        QTest::newRow("invalid UTF-8") << QByteArray("[\"\xff\"]");
        QTest::newRow("truncated UTF-8") << QByteArray("[\"\xc3\"]");
        QTest::newRow("overlong UTF-8") << QByteArray("[\"\xc0\xaf\"]");
        QTest::newRow("UTF-8 surrogate") << QByteArray("[\"\xed\xa0\x80\"]");
        // 600 nested arrays go past the reader's depth limit although the text is otherwise well
        // formed.
        QTest::newRow("nested too deeply") << QByteArray(600, '[') + QByteArray(600, ']');
    }
    void rejects()
    {
        QFETCH(QByteArray, text);
        const auto value = JsonReader::parse(text);
        QVERIFY(!value);
        QCOMPARE(value.error().code, ErrorCode::Corrupt);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestJsonReader)

} // namespace JsonReaderTests
#include "TestJsonReader.moc"
