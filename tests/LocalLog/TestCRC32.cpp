/*
 * Checks the CRC-32 routine against fixed inputs with known checksums, fed row by row from
 * knownVectors_data to knownVectors, and checks sample entries of the lookup table that
 * CRC32::table exposes.
 */
#include <QTest>

#include "LocalLog/CRC32.h"
#include "Support/TestMain.h"

using namespace Lumio;

namespace CRC32Tests {

class TestCRC32 : public QObject
{
    Q_OBJECT

private slots:
    void knownVectors_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<quint32>("expected");
        // An empty input gives 0 because the starting and final inversions cancel; "123456789" is
        // the standard CRC-32 check string.
        QTest::newRow("empty") << QByteArray() << quint32(0);
        QTest::newRow("one letter") << QByteArray("a") << quint32(0xE8B7BE43);
        QTest::newRow("check string") << QByteArray("123456789") << quint32(0xCBF43926);
        QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << quint32(0x414FA339);
        QTest::newRow("zero byte") << QByteArray(1, '\0') << quint32(0xD202EF8D);
        QTest::newRow("32 zero bytes") << QByteArray(32, '\0') << quint32(0x190A55AD);
        QTest::newRow("32 bytes 0xFF") << QByteArray(32, '\xFF') << quint32(0xFF6CAB0B);
        QByteArray ascending;
        for (int n = 0; n < 256; ++n)
            ascending.append(char(n));
        QTest::newRow("bytes 0 to 255") << ascending << quint32(0x29058C73);
        QTest::newRow("UTF-8 text") << QStringLiteral("Rapat 👩‍💻 Selasa").toUtf8() << quint32(0xD3D8F0F5);
    }
    void knownVectors()
    {
        QFETCH(QByteArray, data);
        QFETCH(quint32, expected);
        QCOMPARE(CRC32::checksum(data), expected);
    }

    void tableMatchesGenerator()
    {
        const auto &table = CRC32::table();
        // In the reflected table, entry 128 (only the top bit set) equals the polynomial
        // 0xEDB88320 itself, and entry 0 stays zero.
        QCOMPARE(table[0], 0U);
        QCOMPARE(table[1], 0x77073096U);
        QCOMPARE(table[128], 0xEDB88320U);
        QCOMPARE(table[255], 0x2D02EF8DU);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestCRC32)

} // namespace CRC32Tests
#include "TestCRC32.moc"
