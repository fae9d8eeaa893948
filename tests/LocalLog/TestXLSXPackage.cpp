/*
 * Tests XLSXPackage::build by writing a workbook from sheet descriptions plus fixed styles and
 * theme text, then reading it back with an external Python script. The script opens the zip with
 * zipfile, parses each part with minidom, and prints JSON giving the part names in order, each
 * part's compression method and CRC, cells, hyperlinks, sheets, relationships and content-type
 * overrides. The tests check the part list, the relationship IDs and their targets, that styles
 * and theme go in unchanged, how each kind of cell value is written, and that the same input gives
 * the same bytes.
 */
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include "ArchiveCheck.h"
#include "LocalLog/CRC32.h"
#include "LocalLog/XLSXPackage.h"
#include "Support/TestFiles.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Lumio::Test;
using namespace Qt::StringLiterals;

namespace XLSXPackageTests {

namespace {

// Opens the workbook with Python's zipfile, parses every part with minidom
// and reports what a spreadsheet application would look up.
const char *const InspectScript = R"(
import sys, zipfile, json, xml.dom.minidom as minidom
def text(node):
    return "".join(c.data for c in node.childNodes if c.nodeType == c.TEXT_NODE)
with zipfile.ZipFile(sys.argv[1]) as z:
    out = dict(bad=z.testzip(), names=z.namelist(), parts=dict())
    for info in z.infolist():
        root = minidom.parseString(z.read(info)).documentElement
        part = dict(root=root.tagName, method=info.compress_type, crc=info.CRC)
        if root.tagName == "worksheet":
            cells = dict()
            for c in root.getElementsByTagName("c"):
                values = [text(e) for e in c.getElementsByTagName("t") + c.getElementsByTagName("f") + c.getElementsByTagName("v")]
                cells[c.getAttribute("r")] = [c.getAttribute("t"), c.getAttribute("s")] + values
            part["cells"] = cells
            part["links"] = [[h.getAttribute("ref"), h.getAttribute("r:id")] for h in root.getElementsByTagName("hyperlink")]
        if root.tagName == "workbook":
            part["sheets"] = [[s.getAttribute("name"), s.getAttribute("sheetId"), s.getAttribute("r:id")] for s in root.getElementsByTagName("sheet")]
        if root.tagName == "Relationships":
            part["targets"] = [[r.getAttribute("Id"), r.getAttribute("Target"), r.getAttribute("TargetMode")] for r in root.getElementsByTagName("Relationship")]
        if root.tagName == "Types":
            part["overrides"] = [o.getAttribute("PartName") for o in root.getElementsByTagName("Override")]
        out["parts"][info.filename] = part
    print(json.dumps(out))
)";

// A minimal stylesheet. Its CRC is compared after the build to show the part is stored byte for
// byte.
const QString Styles = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                       "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<fonts count=\"1\"><font><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
                       "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\"/></cellXfs></styleSheet>"_s;
const QString Theme = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                      "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Lumio\"/>"_s;

// One sheet that covers an empty cell, text with XML-special characters, an emoji and a control
// character, a number, an empty text, a formula with a cached value, a row height, a merge and an
// external hyperlink.
XLSXSheet logSheet()
{
    XLSXSheet sheet;
    sheet.name = u"Sheet1"_s;
    sheet.columns = {{2, 2, 13.38}, {3, 3, 23.0}};
    sheet.rows[1] = {{u"A"_s, 1, XLSXValue::empty()}};
    // The expected B3 text lacks the trailing U+0001, so that character does not reach the sheet
    // XML.
    sheet.rows[3] = {{u"B"_s, 6, XLSXValue::text(u"x & y <z> \"Jum'at\" 😀\u0001"_s)}};
    sheet.rows[13] = {{u"B"_s, 31, XLSXValue::number(45292)},
                      {u"I"_s, 32, XLSXValue::text(u"bukti.png"_s)},
                      {u"AA"_s, 7, XLSXValue::text(QString())}};
    // A formula cell carries a cached result, which the reader sees as a "str" cell holding both
    // the formula and the value.
    sheet.rows[20] = {{u"B"_s, 50, XLSXValue::formula(u"D4"_s, u"Sri Wahyuni"_s)}};
    sheet.rowHeights[13] = 36.0;
    sheet.merges = {u"B3:I3"_s};
    sheet.hyperlinks = {{u"I13"_s, u"https://drive.example/file/d/abc/view?usp=drive_link&x=1"_s}};
    return sheet;
}

// A second sheet whose formula refers to the first sheet, so the workbook needs both sheets in the
// right order.
XLSXSheet pd7Sheet()
{
    XLSXSheet sheet;
    sheet.name = u"PD-7 Autofilled"_s;
    sheet.columns = {{2, 2, 30.5}};
    sheet.rows[4] = {{u"C"_s, 27, XLSXValue::formula(u"Sheet1!D4"_s, u"Sri Wahyuni"_s)}};
    return sheet;
}

// Returns an empty object when the file cannot be written, so later lookups in the test fail
// instead of running Python. The temporary folder is removed when this returns, after the script
// has finished.
QJsonObject inspect(const QByteArray &workbook)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Log Aktivitas Harian Individu.xlsx"_s);
    if (!writeFile(path, workbook))
        return {};
    return runPython(InspectScript, {path}).object();
}

// minidom's getAttribute gives "" for a missing attribute, so a null QString here stands for an
// absent type, style or TargetMode.
QJsonArray row(std::initializer_list<QString> values)
{
    QJsonArray array;
    for (const QString &value : values)
        array.append(value);
    return array;
}

} // namespace

class TestXLSXPackage : public QObject
{
    Q_OBJECT

private slots:
    void twoSheetsOpenAndResolve()
    {
        const auto built = XLSXPackage::build({logSheet(), pd7Sheet()}, Styles, Theme);
        QVERIFY(built);
        const QJsonObject read = inspect(built.value());
        QVERIFY(read.value(u"bad"_s).isNull());
        // Nine parts for two sheets: six fixed parts, one per sheet, and a relationships part only
        // for sheet1, which alone has a hyperlink.
        QCOMPARE(read.value(u"names"_s).toArray(),
                 QJsonArray({u"[Content_Types].xml"_s, u"_rels/.rels"_s, u"xl/workbook.xml"_s,
                             u"xl/_rels/workbook.xml.rels"_s, u"xl/styles.xml"_s, u"xl/theme/theme1.xml"_s,
                             u"xl/worksheets/sheet1.xml"_s, u"xl/worksheets/_rels/sheet1.xml.rels"_s,
                             u"xl/worksheets/sheet2.xml"_s}));
        const QJsonObject parts = read.value(u"parts"_s).toObject();
        // Method 0 means every entry is stored without compression.
        for (const QJsonValue part : parts)
            QCOMPARE(part.toObject().value(u"method"_s).toInt(), 0);

        QCOMPARE(parts.value(u"[Content_Types].xml"_s).toObject().value(u"overrides"_s).toArray(),
                 QJsonArray({u"/xl/workbook.xml"_s, u"/xl/styles.xml"_s, u"/xl/theme/theme1.xml"_s,
                             u"/xl/worksheets/sheet1.xml"_s, u"/xl/worksheets/sheet2.xml"_s}));
        QCOMPARE(parts.value(u"_rels/.rels"_s).toObject().value(u"targets"_s).toArray(),
                 QJsonArray{row({u"rId1"_s, u"xl/workbook.xml"_s, QString()})});
        // Sheets get sheetId from 1 in order and relationship IDs from rId3, because rId1 and rId2
        // go to theme and styles.
        QCOMPARE(parts.value(u"xl/workbook.xml"_s).toObject().value(u"sheets"_s).toArray(),
                 QJsonArray({row({u"Sheet1"_s, u"1"_s, u"rId3"_s}), row({u"PD-7 Autofilled"_s, u"2"_s, u"rId4"_s})}));
        QCOMPARE(parts.value(u"xl/_rels/workbook.xml.rels"_s).toObject().value(u"targets"_s).toArray(),
                 QJsonArray({row({u"rId1"_s, u"theme/theme1.xml"_s, QString()}),
                             row({u"rId2"_s, u"styles.xml"_s, QString()}),
                             row({u"rId3"_s, u"worksheets/sheet1.xml"_s, QString()}),
                             row({u"rId4"_s, u"worksheets/sheet2.xml"_s, QString()})}));

        // Styles and theme go in unchanged.
        QCOMPARE(parts.value(u"xl/styles.xml"_s).toObject().value(u"crc"_s).toInteger(),
                 qint64(CRC32::checksum(Styles.toUtf8())));
        QCOMPARE(parts.value(u"xl/theme/theme1.xml"_s).toObject().value(u"crc"_s).toInteger(),
                 qint64(CRC32::checksum(Theme.toUtf8())));

        const QJsonObject first = parts.value(u"xl/worksheets/sheet1.xml"_s).toObject();
        const QJsonObject cells = first.value(u"cells"_s).toObject();
        // An empty value writes a cell with its style and no type, so the row lists only the
        // style.
        QCOMPARE(cells.value(u"A1"_s).toArray(), row({QString(), u"1"_s}));
        QCOMPARE(cells.value(u"B3"_s).toArray(), row({u"inlineStr"_s, u"6"_s, u"x & y <z> \"Jum'at\" 😀"_s}));
        // The number comes back as the text "45292.0", as written in the v element.
        QCOMPARE(cells.value(u"B13"_s).toArray(), row({QString(), u"31"_s, u"45292.0"_s}));
        QCOMPARE(cells.value(u"AA13"_s).toArray(), row({u"inlineStr"_s, u"7"_s, QString()}));
        QCOMPARE(cells.value(u"B20"_s).toArray(), row({u"str"_s, u"50"_s, u"D4"_s, u"Sri Wahyuni"_s}));
        // Hyperlink relationships use their own rIdL sequence, kept apart from the workbook's rId
        // numbers, and point to an External target.
        QCOMPARE(first.value(u"links"_s).toArray(), QJsonArray{row({u"I13"_s, u"rIdL1"_s})});
        QCOMPARE(parts.value(u"xl/worksheets/_rels/sheet1.xml.rels"_s).toObject().value(u"targets"_s).toArray(),
                 QJsonArray{row({u"rIdL1"_s, u"https://drive.example/file/d/abc/view?usp=drive_link&x=1"_s,
                                 u"External"_s})});
        QCOMPARE(parts.value(u"xl/worksheets/sheet2.xml"_s).toObject().value(u"cells"_s).toObject().value(u"C4"_s)
                     .toArray(),
                 row({u"str"_s, u"27"_s, u"Sheet1!D4"_s, u"Sri Wahyuni"_s}));
    }

    void sameInputSameBytes()
    {
        const auto first = XLSXPackage::build({logSheet(), pd7Sheet()}, Styles, Theme);
        QVERIFY(first);
        // Rows given in another order make the same sheet.
        XLSXSheet reordered;
        reordered.name = logSheet().name;
        reordered.columns = logSheet().columns;
        const auto rows = logSheet().rows;
        // Copies the rows in descending key order, walking back from the end, to build the sheet
        // in a different insertion order.
        for (auto it = rows.cend(); it != rows.cbegin();) {
            --it;
            reordered.rows.insert(it.key(), it.value());
        }
        reordered.rowHeights = logSheet().rowHeights;
        reordered.merges = logSheet().merges;
        reordered.hyperlinks = logSheet().hyperlinks;
        const auto second = XLSXPackage::build({reordered, pd7Sheet()}, Styles, Theme);
        QVERIFY(second);
        // The built packages must match byte for byte, zip headers and CRCs included.
        QCOMPARE(second.value(), first.value());
    }

    void emptySheetsAndOddNames()
    {
        XLSXSheet odd;
        odd.name = u"R&D <1> \"Sélasa\" 😀"_s;
        // A default-built sheet has no name and no rows, and is placed at both ends around a name
        // full of XML-special characters.
        const auto built = XLSXPackage::build({XLSXSheet(), odd, XLSXSheet()}, Styles, Theme);
        QVERIFY(built);
        const QJsonObject read = inspect(built.value());
        QVERIFY(read.value(u"bad"_s).isNull());
        // Six fixed parts plus three sheets gives nine. No sheet has a hyperlink, so there are no
        // sheet relationship parts.
        QCOMPARE(read.value(u"names"_s).toArray().size(), 9);
        const QJsonObject parts = read.value(u"parts"_s).toObject();
        QCOMPARE(parts.value(u"xl/workbook.xml"_s).toObject().value(u"sheets"_s).toArray(),
                 QJsonArray({row({QString(), u"1"_s, u"rId3"_s}), row({odd.name, u"2"_s, u"rId4"_s}),
                             row({QString(), u"3"_s, u"rId5"_s})}));
        // An empty sheet still gets its worksheet part, but with no cells in it.
        QCOMPARE(parts.value(u"xl/worksheets/sheet3.xml"_s).toObject().value(u"cells"_s).toObject(), QJsonObject());
    }
};

LUMIO_TEST_GUILESS_MAIN(TestXLSXPackage)

} // namespace XLSXPackageTests
#include "TestXLSXPackage.moc"
