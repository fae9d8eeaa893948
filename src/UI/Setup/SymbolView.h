#pragma once

#include <QColor>
#include <QWidget>

namespace Lumio {

// One symbol of the kit at a fixed size, a mark: a two-layer symbol's white
// glyph over its shape in color, a one-layer symbol in color.
class SymbolView : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SymbolView)

public:
    SymbolView(const QString &name, int size, const QColor &color, QWidget *parent = nullptr);
    ~SymbolView() override;

    QString name() const { return m_name; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_name;
    int m_size;
    QColor m_color;
};

} // namespace Lumio
