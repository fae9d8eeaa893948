#pragma once

#include <functional>

#include <QWidget>

#include "Pages/Settings/StepperRange.h"

class QLabel;

namespace Lumio {

namespace Kit {
class SoftButton;
}

// A value with its label and a pair of "−" and "+" buttons. It shows the
// value it is given, in range or not, and reports a new value only when the
// user steps.
class StepperControl : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StepperControl)

public:
    using LabelOf = std::function<QString(qint64 value)>;

    StepperControl(StepperRange range, LabelOf label, QWidget *parent = nullptr);
    ~StepperControl() override;

    void setValue(qint64 value);
    qint64 value() const { return m_value; }
    QLabel *label() const { return m_label; }
    Kit::SoftButton *decrementButton() const { return m_down; }
    Kit::SoftButton *incrementButton() const { return m_up; }

Q_SIGNALS:
    void stepped(qint64 value);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void step(bool up);

    StepperRange m_range;
    LabelOf m_labelOf;
    qint64 m_value = 0;
    QLabel *m_label;
    Kit::SoftButton *m_down;
    Kit::SoftButton *m_up;
};

} // namespace Lumio
