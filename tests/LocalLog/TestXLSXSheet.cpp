/*
 * Checks the XLSX worksheet writer in two ways: by comparing its generated XML with exact expected
 * strings, and by parsing that XML back with QXmlStreamReader. Each data-driven slot pairs a _data
 * function that builds rows with a slot that QFETCHes them. Cells are built with the cell helper
 * and placed into XLSXSheet::rows before xml() is called. sheetData cuts away the fixed prologue
 * and epilogue, so most cases compare only the rows. The static helpers escape, wrappedLineCount
 * and fittedHeight are tested directly, without a sheet.
 */
#include <cmath>
#include <limits>

#include <QTest>
#include <QXmlStreamReader>

#include "LocalLog/XLSXSheet.h"
#include "Support/TestMain.h"

using namespace Lumio;
using namespace Qt::StringLiterals;

using WrappedTexts = QList<XLSXSheet::WrappedText>;
// Registers the list type with Qt's metatype system so QTest::addColumn and QFETCH can carry it in
// fittedHeight_data.
Q_DECLARE_METATYPE(WrappedTexts)

namespace XLSXSheetTests {

namespace {

// Fixed text that begins every sheet's xml(); wholeSheet and emptySheetHasNoOptionalParts show
// that the sheet name is not written into it.
const QString Head = u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><worksheet "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheetPr>"
                     "<outlinePr summaryBelow=\"0\" summaryRight=\"0\"/></sheetPr><sheetViews><sheetView "
                     "workbookViewId=\"0\"/></sheetViews><sheetFormatPr customHeight=\"1\" defaultColWidth=\"12.63\" "
                     "defaultRowHeight=\"15.75\"/>"_s;
// Fixed text that closes every sheet, after the hyperlinks, or directly after sheetData when
// nothing optional exists.
const QString Tail = u"<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
                     "footer=\"0.3\"/></worksheet>"_s;

// Builds an XLSXCell in column, style, value order so the rows in the data tables read compactly.
XLSXCell cell(const QString &column, int style, const XLSXValue &value)
{
    return XLSXCell{column, style, value};
}

// The text between <sheetData> and </sheetData>.
QString sheetData(const XLSXSheet &sheet)
{
    const QString xml = sheet.xml();
    // 11 is the length of "<sheetData>", so start points just past the opening tag.
    const qsizetype start = xml.indexOf(u"<sheetData>"_s) + 11;
    return xml.mid(start, xml.indexOf(u"</sheetData>"_s) - start);
}

// Reads every text node of an element named tag, as an XML reader sees it.
QStringList readTexts(const QString &xml, const QString &tag, QString *error)
{
    QStringList texts;
    // Reading stops at the first parse error, so texts holds only what came before it, and error
    // tells the caller why.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == tag)
            texts.append(reader.readElementText());
    }
    // error is written only on failure, so a caller that reuses one string across calls sees the
    // last failure, or its initial value if none occurred.
    if (reader.hasError())
        *error = reader.errorString();
    return texts;
}

QString controlCharacters()
{
    QString text;
    // Appends U+0000 through U+001F, 32 characters, of which escape is expected to keep only tab,
    // line feed and carriage return.
    for (char16_t c = 0; c < 0x20; ++c)
        text.append(QChar(c));
    return text;
}

} // namespace

class TestXLSXSheet : public QObject
{
    Q_OBJECT

private slots:
    void escape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("markup") << u"x & y <z>"_s << u"x &amp; y &lt;z&gt;"_s;
        // Double quotes become &quot; while apostrophes stay as they are.
        QTest::newRow("quotes") << u"kata \"rapat\" it's"_s << u"kata &quot;rapat&quot; it's"_s;
        // Existing entities are escaped again, so input is never treated as already escaped.
        QTest::newRow("already escaped") << u"&amp;"_s << u"&amp;amp;"_s;
        QTest::newRow("tab, line feed, carriage return") << u"a\tb\nc\rd"_s << u"a\tb\nc\rd"_s;
        // Control characters that XML 1.0 forbids are dropped rather than replaced.
        QTest::newRow("U+0001 and U+001F") << u"a\u0001b\u001Fc"_s << u"abc"_s;
        QTest::newRow("all control characters") << controlCharacters() << u"\t\n\r"_s;
        // DEL, accented letters and properly paired surrogates, including joined emoji sequences,
        // pass through unchanged.
        QTest::newRow("DEL and non-ASCII") << u"\u007F Sélasa – 😀 👩‍💻"_s << u"\u007F Sélasa – 😀 👩‍💻"_s;
        QTest::newRow("non-characters") << u"a\uFFFEb\uFFFFc"_s << u"abc"_s;
        // Each lone high or low surrogate is removed; together with the previous rows this shows
        // that only well-formed pairs survive.
        QTest::newRow("unpaired surrogates") << (u"a"_s + QChar(0xD83D) + u"b"_s + QChar(0xDE00)) << u"ab"_s;
    }
    void escape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(XLSXSheet::escape(text), expected);
    }

    void cellForms_data()
    {
        QTest::addColumn<XLSXCell>("cell");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text") << cell(u"B"_s, 6, XLSXValue::text(u"x & y <z>"_s)) << 3
                              << u"<c r=\"B3\" s=\"6\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                 "x &amp; y &lt;z&gt;</t></is></c>"_s;
        // Empty text still yields an inline string with an empty t element, unlike
        // XLSXValue::empty, which writes a self-closing cell.
        QTest::newRow("empty text") << cell(u"A"_s, 0, XLSXValue::text(QString())) << 2
                                    << u"<c r=\"A2\" s=\"0\" t=\"inlineStr\"><is><t xml:space=\"preserve\"></t></is></c>"_s;
        QTest::newRow("empty") << cell(u"A"_s, 1, XLSXValue::empty()) << 1 << u"<c r=\"A1\" s=\"1\"/>"_s;
        // Whole numbers are written with a trailing ".0"; numbers_data covers the format in
        // detail.
        QTest::newRow("number") << cell(u"B"_s, 31, XLSXValue::number(45292)) << 13
                                << u"<c r=\"B13\" s=\"31\"><v>45292.0</v></c>"_s;
        // A formula cell uses t="str", with the formula in f and its cached result in v; both are
        // escaped.
        QTest::newRow("formula") << cell(u"C"_s, 27, XLSXValue::formula(u"Sheet1!D4"_s, u"abc"_s)) << 4
                                 << u"<c r=\"C4\" s=\"27\" t=\"str\"><f>Sheet1!D4</f><v>abc</v></c>"_s;
        QTest::newRow("formula escaped")
            << cell(u"D"_s, 2, XLSXValue::formula(u"IF(A1<>\"\",A1,\"-\")"_s, u"R&D"_s)) << 5
            << u"<c r=\"D5\" s=\"2\" t=\"str\"><f>IF(A1&lt;&gt;&quot;&quot;,A1,&quot;-&quot;)</f><v>R&amp;D</v></c>"_s;
        QTest::newRow("columns beyond Z") << cell(u"AB"_s, 4, XLSXValue::number(1.5)) << 120
                                          << u"<c r=\"AB120\" s=\"4\"><v>1.5</v></c>"_s;
        // Column XFD and row 1048576 are the largest references a worksheet allows, and they are
        // written as given.
        QTest::newRow("last column") << cell(u"XFD"_s, 0, XLSXValue::empty()) << 1048576
                                     << u"<c r=\"XFD1048576\" s=\"0\"/>"_s;
        // NaN and infinity have no XML number form, so the cell keeps its style but gets no value.
        QTest::newRow("not a number") << cell(u"B"_s, 3, XLSXValue::number(std::nan(""))) << 2
                                      << u"<c r=\"B2\" s=\"3\"/>"_s;
        QTest::newRow("infinity") << cell(u"B"_s, 3, XLSXValue::number(std::numeric_limits<double>::infinity())) << 2
                                  << u"<c r=\"B2\" s=\"3\"/>"_s;
    }
    void cellForms()
    {
        QFETCH(XLSXCell, cell);
        QFETCH(int, row);
        QFETCH(QString, expected);
        XLSXSheet sheet;
        // The row map key supplies the row number for both the row element and each cell
        // reference.
        sheet.rows[row] = {cell};
        QCOMPARE(sheetData(sheet), u"<row r=\"%1\">"_s.arg(row) + expected + u"</row>"_s);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // Whole values get ".0"; other values use the shortest digits that read back as the same
        // double, so 0.1 + 0.2 shows its full 0.30000000000000004.
        QTest::newRow("day serial") << 45292.0 << u"45292.0"_s;
        QTest::newRow("zero") << 0.0 << u"0.0"_s;
        QTest::newRow("negative whole") << -2.0 << u"-2.0"_s;
        QTest::newRow("two decimals") << 13.38 << u"13.38"_s;
        QTest::newRow("half") << 19.5 << u"19.5"_s;
        QTest::newRow("tenth") << 0.1 << u"0.1"_s;
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << u"0.30000000000000004"_s;
        // Very large and very small values switch to exponent form with a sign and at least two
        // exponent digits, and no ".0" is added.
        QTest::newRow("large") << 1e22 << u"1e+22"_s;
        QTest::newRow("small") << 1.5e-7 << u"1.5e-07"_s;
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        XLSXSheet sheet;
        sheet.rows[1] = {cell(u"A"_s, 0, XLSXValue::number(value))};
        // The same value doubles as a column width, to show that widths use the same number format
        // as cell values.
        sheet.columns = {{1, 1, value}};
        QCOMPARE(sheetData(sheet), u"<row r=\"1\"><c r=\"A1\" s=\"0\"><v>"_s + expected + u"</v></c></row>"_s);
        QVERIFY(sheet.xml().contains(u"width=\"%1\""_s.arg(expected)));
    }

    void wholeSheet()
    {
        XLSXSheet sheet;
        sheet.name = u"Sheet1"_s;
        sheet.columns = {{2, 2, 13.38}, {5, 9, 31.63}};
        // Cells are written in list order, and the empty cell A13 keeps its style.
        sheet.rows[13] = {cell(u"A"_s, 2, XLSXValue::empty()), cell(u"B"_s, 31, XLSXValue::number(45292)),
                          cell(u"I"_s, 32, XLSXValue::text(u"bukti.png"_s))};
        // Row 3 is added after row 13 but is written first, so output follows row number, not
        // insertion order.
        sheet.rows[3] = {cell(u"B"_s, 6, XLSXValue::text(u"Judul"_s))};
        sheet.rowHeights[13] = 36.0;
        sheet.merges = {u"B3:I3"_s, u"B4:C4"_s};
        // Hyperlinks get relationship ids rIdL1 and rIdL2 in list order. The sheet refers to them
        // only by id; the target, with & and quotes escaped, appears only in relsXML.
        sheet.hyperlinks = {{u"I13"_s, u"https://drive.example/open?id=1&x=\"2\""_s}, {u"I14"_s, u"file:///b"_s}};

        // Parts appear in a fixed order: cols, sheetData, mergeCells with its count, then
        // hyperlinks.
        QCOMPARE(sheet.xml(),
                 Head
                     + u"<cols><col customWidth=\"1\" min=\"2\" max=\"2\" width=\"13.38\"/><col customWidth=\"1\" "
                       "min=\"5\" max=\"9\" width=\"31.63\"/></cols><sheetData><row r=\"3\"><c r=\"B3\" s=\"6\" "
                       "t=\"inlineStr\"><is><t xml:space=\"preserve\">Judul</t></is></c></row><row r=\"13\" "
                       "ht=\"36.0\" customHeight=\"1\"><c r=\"A13\" s=\"2\"/><c r=\"B13\" s=\"31\"><v>45292.0</v></c>"
                       "<c r=\"I13\" s=\"32\" t=\"inlineStr\"><is><t xml:space=\"preserve\">bukti.png</t></is></c>"
                       "</row></sheetData><mergeCells count=\"2\"><mergeCell ref=\"B3:I3\"/><mergeCell "
                       "ref=\"B4:C4\"/></mergeCells><hyperlinks><hyperlink ref=\"I13\" r:id=\"rIdL1\"/><hyperlink "
                       "ref=\"I14\" r:id=\"rIdL2\"/></hyperlinks>"_s
                     + Tail);
        QCOMPARE(sheet.relsXML().value_or(QString()),
                 u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><Relationships "
                 "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rIdL1\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
                 "Target=\"https://drive.example/open?id=1&amp;x=&quot;2&quot;\" TargetMode=\"External\"/>"
                 "<Relationship Id=\"rIdL2\" "
                 "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink\" "
                 "Target=\"file:///b\" TargetMode=\"External\"/></Relationships>"_s);
    }

    void emptySheetHasNoOptionalParts()
    {
        XLSXSheet sheet;
        sheet.name = u"Kosong"_s;
        // Without columns the cols element is left out: an empty one breaks the schema.
        QCOMPARE(sheet.xml(), Head + u"<sheetData></sheetData>"_s + Tail);
        // With no hyperlinks there is no relationships part, so relsXML returns an empty optional.
        QVERIFY(!sheet.relsXML());
    }

    void rowsAndHeights()
    {
        XLSXSheet sheet;
        sheet.rows[12] = {cell(u"A"_s, 1, XLSXValue::empty())};
        sheet.rows[3] = {cell(u"A"_s, 1, XLSXValue::empty())};
        // Rows with no cells are still written, with or without a height.
        sheet.rows[7] = {};
        sheet.rows[100] = {};
        // Heights round to the nearest quarter point, and an exact half goes up: 36.1 gives 36.0,
        // 36.125 gives 36.25, and 19.5 stays.
        sheet.rowHeights[3] = 36.1;
        sheet.rowHeights[7] = 36.125;
        sheet.rowHeights[12] = 19.5;
        sheet.rowHeights[40] = 50.0; // no such row: nothing written
        QCOMPARE(sheetData(sheet),
                 u"<row r=\"3\" ht=\"36.0\" customHeight=\"1\"><c r=\"A3\" s=\"1\"/></row>"
                 "<row r=\"7\" ht=\"36.25\" customHeight=\"1\"></row>"
                 "<row r=\"12\" ht=\"19.5\" customHeight=\"1\"><c r=\"A12\" s=\"1\"/></row>"
                 "<row r=\"100\"></row>"_s);
    }

    void hostileTextReadsBack()
    {
        // Mixes markup, an entity, quotes, every control character, a non-character, a lone low
        // surrogate, CR LF, a joined emoji, the CDATA end marker and a closing tag.
        const QString hostile = u"<b>&amp; \"kutip\" 'satu'\t"_s + controlCharacters() + u"\uFFFE"_s + QChar(0xDC00)
            + u"\r\nakhir 👩‍💻 ]]> </t>"_s;
        // As a reader sees it: bad characters gone, carriage returns read as line feeds.
        const QString clean = u"<b>&amp; \"kutip\" 'satu'\t\t\n\n\nakhir 👩‍💻 ]]> </t>"_s;
        // Tracing the tail of the text: the tab stays, controlCharacters leaves tab, LF and CR,
        // U+FFFE and U+DC00 vanish, and the final CR LF counts as one break, so a reader sees tab,
        // tab and three line feeds.
        XLSXSheet sheet;
        sheet.name = hostile;
        sheet.rows[1] = {cell(u"A"_s, 0, XLSXValue::text(hostile)),
                         cell(u"B"_s, 0, XLSXValue::formula(hostile, hostile))};
        sheet.hyperlinks = {{u"A1"_s, hostile}};

        QString error;
        // The same text is written three times, as the inline string, the formula and its cached
        // value, and each must read back as exactly one clean copy.
        QCOMPARE(readTexts(sheet.xml(), u"t"_s, &error), QStringList{clean});
        QCOMPARE(readTexts(sheet.xml(), u"f"_s, &error), QStringList{clean});
        QCOMPARE(readTexts(sheet.xml(), u"v"_s, &error), QStringList{clean});
        // error holds the failure from the last of the three reads that failed, if any.
        QVERIFY2(error.isEmpty(), qPrintable(error));

        QXmlStreamReader rels(sheet.relsXML().value_or(QString()));
        // Advances to the first Relationship start element, or to the end or an error if there is
        // none; the condition does the reading, so the body is empty.
        while (!rels.atEnd() && !(rels.readNext() == QXmlStreamReader::StartElement && rels.name() == u"Relationship"_s)) {
        }
        QVERIFY2(!rels.hasError(), qPrintable(rels.errorString()));
        // Attribute values turn tabs and line breaks into spaces when read.
        QString attribute = clean;
        // XML attribute-value normalisation turns each tab and line feed into a space, so the
        // expected target differs from the element text.
        attribute.replace(u'\t', u' ').replace(u'\n', u' ');
        QCOMPARE(rels.attributes().value(u"Target"_s).toString(), attribute);
    }

    void wrappedLineCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("expected");
        // a29 is used by the last row, where a tab separates two 29-letter runs.
        const QString a29(29, u'a');
        // An empty or all-space text still occupies one line.
        QTest::newRow("empty") << QString() << 31.63 << 1;
        QTest::newRow("spaces only") << u"     "_s << 31.63 << 1;
        QTest::newRow("short words") << u"abc defgh"_s << 31.63 << 1;
        QTest::newRow("runs of spaces") << u"  abc    defgh  "_s << 31.63 << 1;
        // Each line feed starts a new paragraph, and a blank paragraph still counts as a line.
        QTest::newRow("two paragraphs") << u"a\nb"_s << 31.63 << 2;
        QTest::newRow("blank paragraph") << u"a\n\nb"_s << 31.63 << 3;
        // Width 31.63 holds 29 characters, so a 30-letter word breaks once and a 59-letter word
        // needs 29 + 29 + 1, which is three lines.
        QTest::newRow("30-character word") << QString(30, u'a') << 31.63 << 2;
        QTest::newRow("59-character word") << QString(59, u'a') << 31.63 << 3;
        // Spaces between words count: 14 + 1 + 14 = 29 fits on one line, but 15 + 1 + 14 = 30 does
        // not.
        QTest::newRow("two words fill a line") << QString(14, u'a') + u' ' + QString(14, u'b') << 31.63 << 1;
        QTest::newRow("one over") << QString(15, u'a') + u' ' + QString(14, u'b') << 31.63 << 2;
        // A word too long for any line starts on a fresh line instead of filling the rest of the
        // current one: "ab", then 29 letters, then 29 letters, then "x" gives four lines.
        QTest::newRow("long word after a short one")
            << u"ab "_s + QString(58, u'a') + u" x"_s << 31.63 << 4;
        // Even a width of 0 holds 4 characters.
        QTest::newRow("width 0 holds 4") << u"abcd"_s << 0.0 << 1;
        QTest::newRow("width 0, 5 characters") << u"abcde"_s << 0.0 << 2;
        QTest::newRow("width 0, two words") << u"abcd efgh"_s << 0.0 << 2;
        // These rows fix how many characters each width holds: 30.5 holds 28, 23.0 holds 21 and
        // 12.63 holds 11.
        QTest::newRow("30.5 holds 28") << QString(28, u'a') << 30.5 << 1;
        QTest::newRow("30.5, 29") << QString(29, u'a') << 30.5 << 2;
        QTest::newRow("23.0 holds 21") << QString(21, u'a') << 23.0 << 1;
        QTest::newRow("23.0, 22") << QString(22, u'a') << 23.0 << 2;
        QTest::newRow("12.63 holds 11") << QString(11, u'a') << 12.63 << 1;
        QTest::newRow("12.63, 12") << QString(12, u'a') << 12.63 << 2;
        // A joined emoji sequence and a letter with a combining accent each count as one
        // character.
        QTest::newRow("29 emoji sequences") << u"👩‍💻"_s.repeated(29) << 31.63 << 1;
        QTest::newRow("30 emoji sequences") << u"👩‍💻"_s.repeated(30) << 31.63 << 2;
        QTest::newRow("combining accents") << u"e\u0301"_s.repeated(29) << 31.63 << 1;
        // Only spaces break a line: the tab joins the two runs into one 59-character word, which
        // takes three lines like the 59-letter case.
        QTest::newRow("other white space is no break") << (a29 + u'\t' + a29) << 31.63 << 3;
    }
    void wrappedLineCount()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QFETCH(int, expected);
        QCOMPARE(XLSXSheet::wrappedLineCount(text, width), expected);
    }

    void fittedHeight_data()
    {
        QTest::addColumn<WrappedTexts>("cells");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("expected");
        // One line costs 19.5 points, and the 36.0 and 52.5 below show 16.5 for each further line;
        // the result is never below minimum.
        QTest::newRow("no cells") << WrappedTexts() << 0.0 << 19.5;
        QTest::newRow("one short text") << WrappedTexts{{u"Rapat"_s, 31.63}} << 15.75 << 19.5;
        // The tallest cell decides: 30 letters at width 31.63 take two lines, so the height is
        // 36.0.
        QTest::newRow("longest needs two lines")
            << WrappedTexts{{u"Rapat"_s, 31.63}, {QString(30, u'a'), 31.63}} << 15.75 << 36.0;
        QTest::newRow("three lines") << WrappedTexts{{u"a\nb\nc"_s, 12.63}} << 15.75 << 52.5;
        // Both texts fit on one line (19.5), so the minimum of 40.0 is used.
        QTest::newRow("minimum wins") << WrappedTexts{{u"a"_s, 31.63}, {u"b"_s, 12.63}} << 40.0 << 40.0;
    }
    void fittedHeight()
    {
        QFETCH(WrappedTexts, cells);
        QFETCH(double, minimum);
        QFETCH(double, expected);
        QCOMPARE(XLSXSheet::fittedHeight(cells, minimum), expected);
    }
};

LUMIO_TEST_GUILESS_MAIN(TestXLSXSheet)

} // namespace XLSXSheetTests
#include "TestXLSXSheet.moc"
