#pragma once

#include <QLayout>
#include <QList>

namespace Lumio {

// Lays its widgets out left to right and starts a new line when the next
// one does not fit, so that a growing list of chips never widens its card.
class FlowRow : public QLayout
{
public:
    explicit FlowRow(QWidget *parent = nullptr, int spacing = 8);
    ~FlowRow() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return place(QRect(0, 0, width, 0), false); }
    QSize minimumSize() const override;
    QSize sizeHint() const override { return minimumSize(); }
    void setGeometry(const QRect &rect) override;

private:
    int place(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_gap;
};

} // namespace Lumio
