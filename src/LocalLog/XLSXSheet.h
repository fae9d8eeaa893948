#pragma once

#include <optional>

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "LocalLog/XLSXCell.h"

namespace Lumio {

// One worksheet being built, and its SpreadsheetML text. Everything is written
// on one line, in the order held here, so equal sheets give equal text.
struct XLSXSheet
{
    struct Column
    {
        int min = 1; // first and last column number, 1-based
        int max = 1;
        double width = 0.0; // in character units

        friend bool operator==(const Column &, const Column &) = default;
    };

    struct Hyperlink
    {
        QString ref;    // cell reference, "I13"
        QString target; // external address the cell opens

        friend bool operator==(const Hyperlink &, const Hyperlink &) = default;
    };

    // A wrapping cell's text and its column width, for row-height fitting.
    struct WrappedText
    {
        QString text;
        double width = 0.0;
    };

    QString name; // tab name
    QList<Column> columns;
    QMap<int, QList<XLSXCell>> rows;  // by 1-based row number; cells in column order
    QMap<int, double> rowHeights;     // in points; only for rows present in rows
    QStringList merges;               // ranges such as "B3:I3"
    QList<Hyperlink> hyperlinks;

    // The worksheet part.
    QString xml() const;
    // The worksheet's relationships part; absent without hyperlinks.
    std::optional<QString> relsXML() const;

    // Makes text safe for XML character data and double-quoted attributes.
    // Control characters other than tab, line feed and carriage return, and
    // anything else XML cannot carry, are dropped.
    static QString escape(QStringView text);

    // Number of lines text takes in a wrapping cell columnWidth characters
    // wide; at least 1.
    static int wrappedLineCount(const QString &text, double columnWidth);
    // Row height in points that shows the tallest of cells, at least minimum.
    static double fittedHeight(const QList<WrappedText> &cells, double minimum);

    friend bool operator==(const XLSXSheet &, const XLSXSheet &) = default;
};

} // namespace Lumio
