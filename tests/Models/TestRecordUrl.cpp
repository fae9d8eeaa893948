#include <QRandomGenerator>
#include <QTest>

#include "Models/RecordUrl.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

namespace {

// Pieces of address texts: what our files hold, and what hand edits,
// other programs and damage leave.
const QStringList &pieces()
{
    static const QStringList list = [] {
        QStringList pieces{u"/"_s, u"//"_s, u"/./"_s, u"/../"_s, u"%"_s, u"%4"_s, u"%G1"_s, u"é"_s, u" "_s,
                           u"%C3%A9"_s, u"%c3%a9"_s, u"%E2%80%94"_s, u"%F0%9F%98%80"_s, u"%EF%BF%BD"_s,
                           // noncharacters U+FFFF, U+FFFE, U+FDD0, U+10FFFF
                           u"%EF%BF%BF"_s, u"%EF%BF%BE"_s, u"%EF%B7%90"_s, u"%F4%8F%BF%BF"_s,
                           // ill-formed: a lone lead byte, a surrogate, an overlong NUL, past U+10FFFF
                           u"%C3"_s, u"%ED%A0%80"_s, u"%C0%80"_s, u"%F4%90%80%80"_s, u"?q"_s, u"#f"_s,
                           u"Tangkapan layar"_s, u"IMG%200001.PNG"_s};
        for (char16_t c = 0x21; c < 0x7F; ++c)
            pieces.append(QString(QChar(c)));
        for (int byte = 0; byte < 0x100; ++byte) {
            pieces.append(u"%"_s + QString::number(byte, 16).rightJustified(2, u'0').toUpper());
            pieces.append(u"%"_s + QString::number(byte, 16).rightJustified(2, u'0'));
        }
        return pieces;
    }();
    return list;
}

QString randomText(QRandomGenerator &random)
{
    static const QStringList prefixes{u"file:///"_s, u"file:///"_s, u"file:///"_s, u"file:////"_s,
                                      u"file://host/"_s, u"FILE:///"_s, u"file:"_s, u"https://x/"_s};
    QString text = prefixes.at(random.bounded(int(prefixes.size())));
    const int count = random.bounded(1, 8);
    for (int n = 0; n < count; ++n) {
        // Mostly plain names, so that many texts stay plain addresses.
        text += random.bounded(5) == 0 ? pieces().at(random.bounded(int(pieces().size())))
                                       : u"Rapat-"_s + QString::number(random.bounded(100));
    }
    return text;
}

} // namespace

class TestRecordUrl : public QObject
{
    Q_OBJECT

private slots:
    // The quick read of plain addresses gives what the parser gives, and
    // writes back the same text.
    void plainAddressesReadAsTheParserReadsThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        QTest::newRow("spaces") << u"file:///home/ayu/Gambar/IMG%200001.PNG"_s << true;
        QTest::newRow("non-ASCII") << u"file:///home/ayu/Caf%C3%A9%20%E2%80%94%20%F0%9F%98%80.png"_s << true;
        QTest::newRow("sub-delimiters") << u"file:///a/(1)%20b+c,d;e=f@g:h!$&'*.png"_s << true;
        QTest::newRow("percent, hash, query mark") << u"file:///a%25b%23c%3Fd.png"_s << true;
        QTest::newRow("dot segments") << u"file:///a/./b/../c.png"_s << true;
        QTest::newRow("noncharacter") << u"file:///home/ayu/a%EF%BF%BFb.png"_s << true;
        QTest::newRow("lower-case escape") << u"file:///home/ayu/a%c3%a9.png"_s << false;
        QTest::newRow("escaped letter") << u"file:///home/ayu/%41.png"_s << false;
        QTest::newRow("ill-formed UTF-8") << u"file:///home/ayu/a%C3.png"_s << false;
        QTest::newRow("share") << u"file:////server/share/a.png"_s << false;
        QTest::newRow("host") << u"file://host/a.png"_s << false;
        QTest::newRow("query") << u"file:///a.png?x"_s << false;
        QTest::newRow("web address") << u"https://drive.google.com/file/d/1Ab/view"_s << false;
        QTest::newRow("prefix only") << u"file:///"_s << false;
    }
    void plainAddressesReadAsTheParserReadsThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, plain);
        QCOMPARE(RecordUrl::plainFilePath(text).has_value(), plain);
        const auto read = RecordUrl::read(text);
        const auto parsed = RecordUrl::parse(text);
        QVERIFY(read);
        QVERIFY(parsed);
        QCOMPARE(*read, *parsed);
        // What our files hold is written back as it stands.
        if (plain)
            QCOMPARE(RecordUrl::text(*read), text);
    }

    void textsNoAddressIsReadFrom_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("bad escape") << u"file:///a b%zz"_s;
        QTest::newRow("space in scheme") << u"fi le:///a"_s;
    }
    void textsNoAddressIsReadFrom()
    {
        QFETCH(QString, text);
        QVERIFY(!RecordUrl::read(text));
    }

    // Random texts from the pieces above: the quick read and the parser
    // agree on every one, on the address and on the text written back.
    void quickReadAgreesWithTheParser()
    {
        QRandomGenerator random(2026);
        int plain = 0;
        for (int n = 0; n < 20000; ++n) {
            const QString text = randomText(random);
            const auto parsed = RecordUrl::parse(text);
            const auto read = RecordUrl::read(text);
            if (RecordUrl::plainFilePath(text))
                ++plain;
            QVERIFY2(read.has_value() == parsed.has_value(), qPrintable(text));
            if (!read)
                continue;
            QVERIFY2(*read == *parsed, qPrintable(text));
            QVERIFY2(RecordUrl::text(*read) == RecordUrl::text(*parsed), qPrintable(text));
            QVERIFY2(read->toLocalFile() == parsed->toLocalFile(), qPrintable(text));
        }
        // The fixture reaches the quick read often enough to test it.
        QVERIFY(plain > 2000);
    }
};

QTEST_GUILESS_MAIN(TestRecordUrl)
#include "TestRecordUrl.moc"
