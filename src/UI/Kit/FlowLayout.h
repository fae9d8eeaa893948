#pragma once

#include <QLayout>
#include <QList>

namespace Lumio::Kit {

// A row of items, left to right, that goes on in a further line where the
// width ends, as words do. Its narrowest
// width is that of its widest item, so a narrow page wraps the row instead
// of growing or squeezing the items.
class FlowLayout : public QLayout
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FlowLayout)

public:
    explicit FlowLayout(int spacing, int lineSpacing, QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;
    // Where an item lower than its line sits in it: centred (the default)
    // or at the line's top.
    void setTopAligned(bool top) { m_top = top; }
    // How many lines the items take at the present width.
    int lineCount() const { return m_lines; }

private:
    // Places the items in rect (the layout's own, margins included) and
    // answers the height used, margins included.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_lineSpacing;
    bool m_top = false;
    mutable int m_lines = 0;
};

} // namespace Lumio::Kit
