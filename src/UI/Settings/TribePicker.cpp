/*
 * Builds one checkable chip per tribe from the profile rules into a flowing row, kept by tribe
 * name. A press folds its tribe into the selection through the rules' toggle, redraws every chip
 * and emits; setSelection only redraws. The selection list alone decides how the chips look.
 */
#include "UI/Settings/TribePicker.h"

#include "Pages/Settings/ProfileRules.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/FlowRow.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

TribePicker::TribePicker(QWidget *parent) : QWidget(parent), m_row(new FlowRow(this, 10))
{
    // Registered before the chips look up their circle and checkmark symbols.
    SettingsParts::registerIcons();
    for (const QString &tribe : ProfileRules::tribes()) {
        auto *chip = new Kit::SoftButton(tribe, QStringLiteral("circle"), this);
        chip->setObjectName(QStringLiteral("tribe_") + tribe);
        chip->setCheckable(true);
        connect(chip, &Kit::SoftButton::clicked, this, [this, tribe]() {
            // The tribe string is captured by value per chip, so each lambda toggles its own
            // tribe.
            m_selection = ProfileRules::toggledTribe(m_selection, tribe);
            showSelection();
            Q_EMIT toggled(m_selection);
        });
        m_row->addWidget(chip);
        m_chips.insert(tribe, chip);
    }
}

TribePicker::~TribePicker() = default;

void TribePicker::setSelection(const QStringList &selection)
{
    // An equal selection skips the redraw.
    if (selection == m_selection)
        return;
    m_selection = selection;
    showSelection();
}

void TribePicker::showSelection()
{
    // Every chip is drawn from the selection, never from its own checked
    // state: a press has flipped that already before the selection follows.
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        const bool chosen = m_selection.contains(it.key());
        Kit::SoftButton *chip = it.value();
        chip->setChecked(chosen);
        chip->setProminent(chosen);
        chip->setSymbol(chosen ? QStringLiteral("checkmark") : QStringLiteral("circle"));
    }
}

} // namespace Lumio
