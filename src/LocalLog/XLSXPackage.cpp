/*
 * Assembles an XLSX workbook as a zip of OOXML parts. build generates the content types, the
 * package and workbook relationship parts and the workbook part from the sheet list, adds the
 * given styles and theme text unchanged, then adds each sheet's XML and optional relationship
 * part, and finishes the zip; the first failing add stops it. Sheet numbering ties the parts
 * together: sheet i is stored as sheet i .xml, declared in the content types, listed in the
 * workbook with sheetId i and linked through relationship rId i+2.
 */
#include "LocalLog/XLSXPackage.h"

#include "LocalLog/OoxmlNames.h"
#include "LocalLog/ZipWriter.h"

using namespace Qt::StringLiterals;

namespace Lumio::XLSXPackage {

namespace {

// Appends every argument in order through a fold expression.
template<typename... Parts>
void append(QString &out, const Parts &...parts)
{
    (out.append(parts), ...);
}

QString contentTypes(qsizetype sheetCount)
{
    QString out = OoxmlNames::XmlDeclaration;
    append(out, "<Types xmlns=\""_L1, OoxmlNames::ContentTypes,
           "\"><Default ContentType=\"application/vnd.openxmlformats-package.relationships+xml\" "
           "Extension=\"rels\"/><Default ContentType=\"application/xml\" Extension=\"xml\"/>"
           "<Override ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\" "
           "PartName=\"/xl/workbook.xml\"/>"
           "<Override ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\" "
           "PartName=\"/xl/styles.xml\"/>"
           "<Override ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\" "
           "PartName=\"/xl/theme/theme1.xml\"/>"_L1);
    // One override per sheet, numbered from 1 to match the worksheet part names build uses.
    for (qsizetype i = 1; i <= sheetCount; ++i)
        append(out,
               "<Override ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\" "
               "PartName=\"/xl/worksheets/sheet"_L1,
               QString::number(i), ".xml\"/>"_L1);
    out += "</Types>"_L1;
    return out;
}

QString packageRelationships()
{
    QString out = OoxmlNames::XmlDeclaration;
    append(out, "<Relationships xmlns=\""_L1, OoxmlNames::PackageRelationships,
           "\"><Relationship Id=\"rId1\" Type=\""_L1,
           OoxmlNames::OfficeDocumentType, "\" Target=\"xl/workbook.xml\"/></Relationships>"_L1);
    return out;
}

QString workbook(const QList<XLSXSheet> &sheets)
{
    QString out = OoxmlNames::XmlDeclaration;
    append(out, "<workbook xmlns=\""_L1, OoxmlNames::SpreadsheetMain, "\" xmlns:r=\""_L1,
           OoxmlNames::OfficeRelationships, "\"><workbookPr/><sheets>"_L1);
    // rId1 and rId2 belong to the theme and styles in workbookRelationships, so sheet 1 is rId3;
    // sheet names are escaped for the attribute.
    for (qsizetype i = 1; i <= sheets.size(); ++i)
        append(out, "<sheet state=\"visible\" name=\""_L1, XLSXSheet::escape(sheets.at(i - 1).name), "\" sheetId=\""_L1,
               QString::number(i), "\" r:id=\"rId"_L1, QString::number(i + 2), "\"/>"_L1);
    // fullCalcOnLoad asks the reading application to recalculate formulas when the file is opened.
    out += "</sheets><definedNames/><calcPr fullCalcOnLoad=\"1\"/></workbook>"_L1;
    return out;
}

QString workbookRelationships(qsizetype sheetCount)
{
    QString out = OoxmlNames::XmlDeclaration;
    append(out, "<Relationships xmlns=\""_L1, OoxmlNames::PackageRelationships,
           "\"><Relationship Id=\"rId1\" Type=\""_L1,
           OoxmlNames::ThemeType, "\" Target=\"theme/theme1.xml\"/><Relationship Id=\"rId2\" Type=\""_L1,
           OoxmlNames::StylesType, "\" Target=\"styles.xml\"/>"_L1);
    // For two sheets this adds rId3 targeting worksheets/sheet1.xml and rId4 targeting
    // worksheets/sheet2.xml, matching the r:id values the workbook part uses.
    for (qsizetype i = 1; i <= sheetCount; ++i)
        append(out, "<Relationship Id=\"rId"_L1, QString::number(i + 2), "\" Type=\""_L1, OoxmlNames::WorksheetType,
               "\" Target=\"worksheets/sheet"_L1, QString::number(i), ".xml\"/>"_L1);
    out += "</Relationships>"_L1;
    return out;
}

} // namespace

Result<QByteArray> build(const QList<XLSXSheet> &sheets, const QString &styles, const QString &theme)
{
    ZipWriter zip;
    // The fixed parts go in first, in this order; styles and theme are stored as given.
    QList<std::pair<QString, QString>> parts{
        {u"[Content_Types].xml"_s, contentTypes(sheets.size())},
        {u"_rels/.rels"_s, packageRelationships()},
        {u"xl/workbook.xml"_s, workbook(sheets)},
        {u"xl/_rels/workbook.xml.rels"_s, workbookRelationships(sheets.size())},
        {u"xl/styles.xml"_s, styles},
        {u"xl/theme/theme1.xml"_s, theme},
    };
    for (const auto &[name, content] : std::as_const(parts)) {
        if (auto added = zip.add(name, content); !added)
            return added.error();
    }
    for (qsizetype i = 1; i <= sheets.size(); ++i) {
        const XLSXSheet &sheet = sheets.at(i - 1);
        const QString number = QString::number(i);
        if (auto added = zip.add(u"xl/worksheets/sheet"_s + number + u".xml"_s, sheet.xml()); !added)
            return added.error();
        // A relationship part is added only for sheets whose relsXML returns one, under the same
        // number as the sheet.
        if (const auto rels = sheet.relsXML()) {
            if (auto added = zip.add(u"xl/worksheets/_rels/sheet"_s + number + u".xml.rels"_s, *rels); !added)
                return added.error();
        }
    }
    // Whatever finish returns, bytes or error, becomes the result of build.
    return zip.finish();
}

} // namespace Lumio::XLSXPackage
