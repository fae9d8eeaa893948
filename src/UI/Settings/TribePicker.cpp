#include "UI/Settings/TribePicker.h"

#include <algorithm>


#include "Pages/Settings/ProfileRules.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/FlowRow.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

TribePicker::TribePicker(QWidget *parent) : QWidget(parent), m_row(new FlowRow(this, 10))
{
    SettingsParts::registerIcons();
    for (const QString &tribe : ProfileRules::tribes()) {
        auto *chip = makeChip(tribe, false);
        m_row->addWidget(chip);
        m_chips.insert(tribe, chip);
    }
}

TribePicker::~TribePicker() = default;

Kit::SoftButton *TribePicker::makeChip(const QString &tribe, bool chosen)
{
    auto *chip = new Kit::SoftButton(
        tribe, chosen ? QStringLiteral("checkmark") : QStringLiteral("circle"), this);
    chip->setObjectName(QStringLiteral("tribe_") + tribe);
    chip->setCheckable(true);
    chip->setChecked(chosen);
    chip->setProminent(chosen);
    connect(chip, &Kit::SoftButton::clicked, this, [this, tribe]() {
        m_selection = ProfileRules::toggledTribe(m_selection, tribe);
        showSelection();
        Q_EMIT toggled(m_selection);
    });
    return chip;
}

void TribePicker::setSelection(const QStringList &selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    showSelection();
}

void TribePicker::showSelection()
{
    // The kit's button keeps its symbol for life: when a chip's state
    // changed, the chips are made anew in their order, keeping the focus.
    const QStringList tribes = ProfileRules::tribes();
    const bool changed = std::any_of(tribes.cbegin(), tribes.cend(), [this](const QString &tribe) {
        return m_chips.value(tribe)->isChecked() != m_selection.contains(tribe);
    });
    if (!changed)
        return;
    QString focused;
    for (const QString &tribe : tribes) {
        Kit::SoftButton *old = m_chips.value(tribe);
        if (old->hasFocus())
            focused = tribe;
        m_row->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    for (const QString &tribe : tribes) {
        Kit::SoftButton *chip = makeChip(tribe, m_selection.contains(tribe));
        m_row->addWidget(chip);
        m_chips.insert(tribe, chip);
        chip->show();
        if (tribe == focused)
            chip->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace Lumio
