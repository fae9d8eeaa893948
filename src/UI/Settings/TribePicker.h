#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

namespace Lumio {

namespace Kit {
class SoftButton;
}

// The four tribes as chips; several may be chosen, in the order chosen.
// A stored tribe that is none of the four is kept, not shown.
class TribePicker : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TribePicker)

public:
    explicit TribePicker(QWidget *parent = nullptr);
    ~TribePicker() override;

    void setSelection(const QStringList &selection);
    const QStringList &selection() const { return m_selection; }
    Kit::SoftButton *chip(const QString &tribe) const { return m_chips.value(tribe); }

Q_SIGNALS:
    // The user pressed a chip; selection is the list after it.
    void toggled(const QStringList &selection);

private:
    void showSelection();

    QStringList m_selection;
    class FlowRow *m_row;
    QHash<QString, Kit::SoftButton *> m_chips;
};

} // namespace Lumio
