#pragma once

#include <QList>
#include <QWidget>

#include "Pages/Attendance/AttendanceLogRules.h"

class QLabel;

namespace Lumio {

class AppModel;
namespace Kit {
class Pill;
}

// The table of the log: a header and a line per day, drawn in one widget
// (a month has at most 31 lines; the page scrolls).
class AttendanceLogTable final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceLogTable)

public:
    explicit AttendanceLogTable(QWidget *parent = nullptr);
    ~AttendanceLogTable() override;

    void setLines(const QList<AttendanceLogRules::Line> &lines);
    const QList<AttendanceLogRules::Line> &lines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Left edges and widths of the six columns at the given width.
    QList<std::pair<int, int>> columns(int width) const;
    int headerHeight() const;
    int lineHeight() const;

    QList<AttendanceLogRules::Line> m_lines;
};

// "Log presensi <bulan>": the month's workdays, newest first, with the
// schedule, the times, the code and a remark, and how many days need
// checking; the HR service's own log opens in the browser.
class AttendanceLogCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceLogCard)

public:
    explicit AttendanceLogCard(AppModel &model, QWidget *parent = nullptr);
    ~AttendanceLogCard() override;

    QString title() const;
    // "3 perlu dicek", empty while none needs checking.
    QString pillText() const;
    AttendanceLogTable *table() const { return m_table; }
    QString emptyText() const;
    QString sourceNote() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    AppModel &m_model;
    QLabel *m_titleIcon = nullptr;
    QLabel *m_title = nullptr;
    Kit::Pill *m_pill = nullptr;
    AttendanceLogTable *m_table = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_source = nullptr;
    bool m_refreshing = false;
};

} // namespace Lumio
