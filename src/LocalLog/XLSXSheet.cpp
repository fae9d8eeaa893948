/*
 * Turns an in-memory worksheet into SpreadsheetML text and estimates row heights for wrapped text.
 * xml() writes the columns, then the rows in ascending row order, then merges and hyperlinks; each
 * cell goes through appendCell, which escapes text with appendEscaped and formats numbers with
 * appendNumber. relsXML() writes the matching relationships part. Both functions number hyperlinks
 * "rIdL" plus their 1-based position, so both must walk the hyperlinks in the same order. The
 * static helpers count wrapped lines by grapheme and turn the tallest cell's line count into
 * points.
 */
#include "LocalLog/XLSXSheet.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <QTextBoundaryFinder>

#include "LocalLog/OoxmlNames.h"

using namespace Qt::StringLiterals;

namespace Lumio {

namespace {

// Appends each argument in turn through a fold expression, so every part must be a type
// QString::append accepts.
template<typename... Parts>
void append(QString &out, const Parts &...parts)
{
    (out.append(parts), ...);
}

// Shortest decimal that reads back as the same double, with ".0" on whole
// numbers: 45292 -> "45292.0", 13.38 -> "13.38".
void appendNumber(QString &out, double value)
{
    // The shortest round-trip form of any double fits well within 64 bytes, so to_chars does not
    // run out of room.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    Q_ASSERT(error == std::errc());
    // to_chars writes only ASCII, so a Latin-1 view reads it exactly. The isfinite test keeps ".0"
    // off "nan" and "inf", and the 'e' test keeps it off forms such as "1e+20".
    const QLatin1StringView text(buffer, end);
    out += text;
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        out += ".0"_L1;
}

void appendEscaped(QString &out, QStringView text)
{
    // Copies runs of plain characters in one go; only the characters that
    // need escaping or dropping are handled one by one.
    const qsizetype size = text.size();
    // run is the start of the pending stretch of characters that can be copied unchanged.
    qsizetype run = 0;
    for (qsizetype n = 0; n < size; ++n) {
        const char16_t u = text[n].unicode();
        // Fast path: a printable, non-surrogate character that is none of the four specials just
        // extends the run.
        if (u >= 0x20 && u != u'&' && u != u'<' && u != u'>' && u != u'"' && (u < 0xD800 || u > 0xDFFF)
            && u != 0xFFFE && u != 0xFFFF)
            continue;
        // Tab, line feed and carriage return are the only control characters XML allows, so they
        // stay in the run.
        if (u == u'\t' || u == u'\n' || u == u'\r')
            continue;
        // A well-formed surrogate pair is skipped as a whole, so both units stay in the run.
        if (QChar::isHighSurrogate(u) && n + 1 < size && text[n + 1].isLowSurrogate()) {
            ++n;
            continue;
        }
        // Flushes the run before the current character. Setting run past it means the default case
        // drops it by writing nothing. For "a<b": "a" is flushed, "&lt;" is added, and "b" is left
        // for the final flush.
        out.append(text.sliced(run, n - run));
        run = n + 1;
        switch (u) {
        case u'&':
            out += "&amp;"_L1;
            break;
        case u'<':
            out += "&lt;"_L1;
            break;
        case u'>':
            out += "&gt;"_L1;
            break;
        case u'"':
            out += "&quot;"_L1;
            break;
        default:
            // Other control characters, U+FFFE, U+FFFF and unpaired
            // surrogates: not characters XML can carry.
            break;
        }
    }
    // Copies the tail. Text with nothing to escape is copied in this single append.
    out.append(text.sliced(run));
}

// Rounds to the nearest quarter point, halves away from zero.
double quarterPoints(double height)
{
    // 15.6 * 4 = 62.4 rounds to 62, giving 15.5, and 15.625 * 4 = 62.5 rounds to 63, giving 15.75.
    return std::round(height * 4.0) / 4.0;
}

qsizetype graphemeCount(QStringView word)
{
    // Below U+0300 every code unit is a character of its own (no combining
    // marks, no surrogates, and line feeds never reach here).
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x0300; }))
        return word.size();
    // The finder starts at position 0, and each later boundary closes one grapheme. For "e"
    // followed by U+0301, the only later boundary is 2, so the count is 1.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word.data(), word.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

void appendCell(QString &out, const XLSXCell &cell, const QString &rowText)
{
    // The opening tag is left unclosed so each case can add its own type attribute and close the
    // tag.
    append(out, "<c r=\""_L1, cell.column, rowText, "\" s=\""_L1, QString::number(cell.style));
    const XLSXValue &value = cell.value;
    switch (value.kind()) {
    case XLSXValue::Kind::Text:
        // Inline strings need no shared-strings part, and xml:space="preserve" keeps leading and
        // trailing spaces.
        out += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"_L1;
        appendEscaped(out, value.string());
        out += "</t></is></c>"_L1;
        return;
    case XLSXValue::Kind::Number:
        // Spreadsheet applications refuse NaN and infinities; such a cell
        // keeps its style without a value.
        if (!std::isfinite(value.number()))
            break;
        out += "\"><v>"_L1;
        appendNumber(out, value.number());
        out += "</v></c>"_L1;
        return;
    case XLSXValue::Kind::Formula:
        // t="str" marks the cached result as a string, and the escaped cached text goes in v.
        out += "\" t=\"str\"><f>"_L1;
        appendEscaped(out, value.string());
        out += "</f><v>"_L1;
        appendEscaped(out, value.cached());
        out += "</v></c>"_L1;
        return;
    case XLSXValue::Kind::Empty:
        break;
    }
    // Empty values and non-finite numbers end here, closing the still-open tag as an empty element
    // that keeps only its style.
    out += "\"/>"_L1;
}

} // namespace

QString XLSXSheet::escape(QStringView text)
{
    QString out;
    // Escaping can grow the text and dropping can shrink it, so the original size is only a
    // starting guess.
    out.reserve(text.size());
    appendEscaped(out, text);
    return out;
}

QString XLSXSheet::xml() const
{
    QString out;
    // Only a size guess, to cut down on reallocations for large sheets.
    out.reserve(4096 + rows.size() * 1024);
    out += OoxmlNames::XmlDeclaration;
    append(out, "<worksheet xmlns=\""_L1, OoxmlNames::SpreadsheetMain, "\" xmlns:r=\""_L1,
           OoxmlNames::OfficeRelationships,
           "\"><sheetPr><outlinePr summaryBelow=\"0\" summaryRight=\"0\"/></sheetPr><sheetViews>"
           "<sheetView workbookViewId=\"0\"/></sheetViews><sheetFormatPr customHeight=\"1\" "
           "defaultColWidth=\"12.63\" defaultRowHeight=\"15.75\"/>"_L1);
    // An empty cols element breaks the schema (it needs one col at least) and
    // makes spreadsheet applications offer to repair the file.
    if (!columns.isEmpty())
        out += "<cols>"_L1;
    // Each column range becomes one col element, with a custom width in character units.
    for (const Column &column : columns) {
        append(out, "<col customWidth=\"1\" min=\""_L1, QString::number(column.min), "\" max=\""_L1,
               QString::number(column.max), "\" width=\""_L1);
        appendNumber(out, column.width);
        out += "\"/>"_L1;
    }
    if (!columns.isEmpty())
        out += "</cols>"_L1;
    out += "<sheetData>"_L1;
    // QMap keeps its keys sorted, so rows come out in ascending row number, as the schema
    // requires.
    for (auto row = rows.cbegin(); row != rows.cend(); ++row) {
        const QString rowText = QString::number(row.key());
        append(out, "<row r=\""_L1, rowText);
        // A height is written only for rows that have cells, and it is rounded to quarter points
        // first.
        if (const auto height = rowHeights.constFind(row.key()); height != rowHeights.cend()) {
            out += "\" ht=\""_L1;
            appendNumber(out, quarterPoints(height.value()));
            out += "\" customHeight=\"1"_L1;
        }
        out += "\">"_L1;
        for (const XLSXCell &cell : row.value())
            appendCell(out, cell, rowText);
        out += "</row>"_L1;
    }
    out += "</sheetData>"_L1;
    // The count attribute is the size of merges, and the ranges are written as given, without
    // escaping.
    if (!merges.isEmpty()) {
        append(out, "<mergeCells count=\""_L1, QString::number(merges.size()), "\">"_L1);
        for (const QString &range : merges)
            append(out, "<mergeCell ref=\""_L1, range, "\"/>"_L1);
        out += "</mergeCells>"_L1;
    }
    if (!hyperlinks.isEmpty()) {
        out += "<hyperlinks>"_L1;
        // The ids rIdL1, rIdL2 and so on must match the relationships relsXML() writes in the same
        // order.
        for (qsizetype k = 0; k < hyperlinks.size(); ++k)
            append(out, "<hyperlink ref=\""_L1, hyperlinks.at(k).ref, "\" r:id=\"rIdL"_L1, QString::number(k + 1),
                   "\"/>"_L1);
        out += "</hyperlinks>"_L1;
    }
    // Page margins come last, because the worksheet schema fixes the order of these elements.
    out += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" footer=\"0.3\"/>"
           "</worksheet>"_L1;
    return out;
}

std::optional<QString> XLSXSheet::relsXML() const
{
    if (hyperlinks.isEmpty())
        return std::nullopt;
    QString out;
    out += OoxmlNames::XmlDeclaration;
    append(out, "<Relationships xmlns=\""_L1, OoxmlNames::PackageRelationships, "\">"_L1);
    for (qsizetype k = 0; k < hyperlinks.size(); ++k) {
        append(out, "<Relationship Id=\"rIdL"_L1, QString::number(k + 1), "\" Type=\""_L1, OoxmlNames::HyperlinkType,
               "\" Target=\""_L1);
        // Targets are escaped because they sit in a double-quoted attribute, so "&" in a query
        // becomes "&amp;".
        appendEscaped(out, hyperlinks.at(k).target);
        out += "\" TargetMode=\"External\"/>"_L1;
    }
    out += "</Relationships>"_L1;
    return out;
}

int XLSXSheet::wrappedLineCount(const QString &text, double columnWidth)
{
    // Characters per line of a column of that many character units.
    const double fitting = std::trunc((columnWidth * 7.0 + 5.0 - 8.0) / 7.4);
    // A width of 12.63 gives (88.41 + 5 - 8) / 7.4 = 11.54, so 11 characters per line. A width of
    // 3 gives 2.43, which is raised to the minimum of 4. The 1e9 cap keeps huge or infinite widths
    // within qint64, and a NaN width fails the test and also gets 4.
    const qint64 perLine = fitting >= 4.0 ? qint64(std::min(fitting, 1.0e9)) : 4;

    qint64 total = 0;
    // Each line-feed paragraph takes at least one line, even when empty: "a\n\nb" counts 3.
    const auto paragraphs = QStringView(text).split(u'\n');
    for (const QStringView paragraph : paragraphs) {
        qint64 lines = 1;
        qint64 used = 0;
        // Empty parts are skipped, so runs of spaces count as one separator.
        const auto words = paragraph.split(u' ', Qt::SkipEmptyParts);
        for (const QStringView word : words) {
            const qint64 length = graphemeCount(word);
            // The word fits on the current line after a separating space.
            if (used > 0 && used + 1 + length <= perLine) {
                used += 1 + length;
                continue;
            }
            // Otherwise the word starts a new line, unless the current line is still empty, and
            // takes ceil(length / perLine) lines. With perLine 4 and an empty line, a 10-grapheme
            // word adds 9 / 4 = 2 lines (3 in all) and leaves used at 2.
            lines += (length - 1) / perLine + (used > 0 ? 1 : 0);
            used = length % perLine == 0 ? perLine : length % perLine;
        }
        total += lines;
    }
    // Empty text gives one empty paragraph, so the result is 1. Very large totals are capped at
    // INT_MAX.
    return int(std::clamp<qint64>(total, 1, std::numeric_limits<int>::max()));
}

double XLSXSheet::fittedHeight(const QList<WrappedText> &cells, double minimum)
{
    // 19.5 points with no cells, which is also what one line gives: 1 * 16.5 + 3.
    double height = 19.5;
    if (!cells.isEmpty()) {
        int lines = 1;
        for (const WrappedText &cell : cells)
            lines = std::max(lines, wrappedLineCount(cell.text, cell.width));
        // Three lines give 3 * 16.5 + 3 = 52.5 points, and minimum still wins if it is larger.
        height = lines * 16.5 + 3.0;
    }
    return std::max(height, minimum);
}

} // namespace Lumio
