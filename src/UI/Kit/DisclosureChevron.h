#pragma once

#include <QColor>
#include <QWidget>

namespace Lumio::Kit {

// The small round chevron of a collapsible section: down when expanded,
// toward the trailing side when not, on a faint circle of 22 px.
class DisclosureChevron : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisclosureChevron)

public:
    DisclosureChevron(bool expanded, const QColor &tint, QWidget *parent = nullptr);
    ~DisclosureChevron() override;

    void setExpanded(bool expanded);
    bool isExpanded() const { return m_expanded; }
    // The chevron's colour, as for a change of look.
    void setTint(const QColor &tint);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_expanded;
    QColor m_tint;
    bool m_hover = false;
};

} // namespace Lumio::Kit
