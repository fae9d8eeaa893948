#pragma once

#include <QWidget>

namespace Lumio::Kit {

// A hairline between groups of content, faint in either look; inset leaves
// room on both sides.
class Rule : public QWidget
{
    Q_OBJECT

public:
    explicit Rule(QWidget *parent = nullptr, int inset = 0, int height = 1);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_inset;
};

} // namespace Lumio::Kit
