#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QPointer>

#include "UI/Kit/KitPopup.h"
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {


class GlassDayCalendar;

// The compact day control: "Tgl <day> · <weekday>" and a chevron on a
// glass capsule; a click opens the month's calendar below it, and a picked
// day is reported before the calendar closes.
class GlassDayPicker : public QAbstractButton, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassDayPicker)

public:
    GlassDayPicker(const QDate &date, bool expands = false, QWidget *parent = nullptr);
    ~GlassDayPicker() override;

    // Its own glass, under its text.
    QColor groundOver(const QColor &under) const override;

    void setDate(const QDate &date);
    QDate date() const { return m_date; }
    bool isOpen() const { return m_popup; }
    GlassDayCalendar *calendar() const;
    QString label() const;
    // The weekday part as drawn at the present width: "· Selasa", or cut
    // short with an ellipsis when the control is narrower than its hint.
    QString shownWeekday() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void picked(int day);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggleOpen();

    QDate m_date;
    bool m_expands;
    QPointer<KitPopup> m_popup;
    QPointer<GlassDayCalendar> m_calendar;
};

} // namespace Lumio::Kit
