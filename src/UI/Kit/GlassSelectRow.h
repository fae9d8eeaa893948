#pragma once

#include <optional>

#include <QAbstractButton>

namespace Lumio::Kit {

// One row of a select's list: a check mark column (shown when selected),
// the option's symbol, its label; accent at 0.14 behind a selected row, full
// accent with white text while hovered.
class GlassSelectRow : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassSelectRow)

public:
    GlassSelectRow(const QString &label, const std::optional<QString> &icon, bool selected, QWidget *parent = nullptr);
    ~GlassSelectRow() override;

    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::optional<QString> m_icon;
    bool m_selected;
    bool m_hover = false;
};

} // namespace Lumio::Kit
