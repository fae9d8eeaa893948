#pragma once

#include <QAbstractButton>
#include <QDate>
#include <QPointer>
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

class KitPopup;

// A date on the kit's glass capsule ("14 Maret 2026" with the calendar
// symbol); a click opens a popover with the month's days and arrows to the
// months before and after it. Picking a day sets the date and closes it.
class GlassDateField : public QAbstractButton, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassDateField)

public:
    explicit GlassDateField(const QDate &date, QWidget *parent = nullptr);
    ~GlassDateField() override;

    // Its own glass, under its text.
    QColor groundOver(const QColor &under) const override;

    QDate date() const { return m_date; }
    void setDate(const QDate &date);
    // The month the open popover shows; invalid while it is closed.
    QDate shownMonth() const;
    // Opens the popover (a click does the same); answers it.
    KitPopup *open();
    KitPopup *popup() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void dateChanged(const QDate &date);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString label() const;
    void showMonth(const QDate &month);

    QDate m_date;
    QDate m_month;
    QPointer<KitPopup> m_popup;
};

} // namespace Lumio::Kit
