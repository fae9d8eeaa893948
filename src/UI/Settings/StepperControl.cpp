/*
 * Shows a value through a caller-supplied label function beside a minus and a plus button whose
 * enabled states come from the range. Button clicks and the arrow keys both go through step, which
 * moves the value only when the range allows and then emits stepped. setValue never emits, so
 * values can be pushed in from outside without an echo.
 */
#include "UI/Settings/StepperControl.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio {

StepperControl::StepperControl(StepperRange range, LabelOf label, QWidget *parent)
    : QWidget(parent), m_range(range), m_labelOf(std::move(label))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label = new Kit::KitLabel(QString(), Kit::bodyFont(), Theme::primary(), this);
    m_label->setObjectName(QStringLiteral("stepperLabel"));
    m_label->setWordWrap(true);
    row->addWidget(m_label, 1);
    m_down = new Kit::SoftButton(QStringLiteral("\u2212"), std::nullopt, this);
    m_down->setObjectName(QStringLiteral("stepDown"));
    m_down->setAccessibleName(QStringLiteral("Kurangi"));
    m_up = new Kit::SoftButton(QStringLiteral("+"), std::nullopt, this);
    m_up->setObjectName(QStringLiteral("stepUp"));
    m_up->setAccessibleName(QStringLiteral("Tambah"));
    row->addWidget(m_down);
    row->addWidget(m_up);
    connect(m_down, &Kit::SoftButton::clicked, this, [this]() { step(false); });
    connect(m_up, &Kit::SoftButton::clicked, this, [this]() { step(true); });
    // Fills the label and button states before the first show; 0 is shown even if the range
    // excludes it.
    setValue(0);
}

StepperControl::~StepperControl() = default;

void StepperControl::setValue(qint64 value)
{
    m_value = value;
    m_label->setText(m_labelOf(value));
    m_down->setEnabled(m_range.canDecrement(value));
    m_up->setEnabled(m_range.canIncrement(value));
}

void StepperControl::keyPressEvent(QKeyEvent *event)
{
    // Right counts as up and Left as down; any other key goes to the base class.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Right) {
        step(true);
        return;
    }
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Left) {
        step(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

void StepperControl::step(bool up)
{
    // At a bound a step does nothing and emits nothing. This also holds for the keys, which do not
    // pass through the buttons' enabled state.
    if (up ? !m_range.canIncrement(m_value) : !m_range.canDecrement(m_value))
        return;
    const qint64 next = up ? m_range.incremented(m_value) : m_range.decremented(m_value);
    setValue(next);
    Q_EMIT stepped(next);
}

} // namespace Lumio
