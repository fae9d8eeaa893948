#pragma once

#include <QWidget>

namespace Lumio::Kit {

// A thin rule between parts of a card: one line of the primary colour at
// 0.14, so it reads as faint in both looks; padding above and below, indent
// from the leading edge.
class Divider : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Divider)

public:
    explicit Divider(QWidget *parent = nullptr, int padding = 2, int indent = 0);
    ~Divider() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_padding;
    int m_indent;
};

} // namespace Lumio::Kit
