#include "UI/Settings/TribePicker.h"

#include <QHBoxLayout>

#include "Pages/Settings/ProfileRules.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

TribePicker::TribePicker(QWidget *parent) : QWidget(parent), m_row(new QHBoxLayout(this))
{
    SettingsParts::registerIcons();
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(10);
    for (const QString &tribe : ProfileRules::tribes()) {
        auto *chip = makeChip(tribe, false);
        m_row->addWidget(chip);
        m_chips.insert(tribe, chip);
    }
    m_row->addStretch(1);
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
    // The kit's button keeps its symbol for life: a chip whose state changed
    // is made anew in its place, keeping the keyboard focus.
    const QStringList tribes = ProfileRules::tribes();
    for (qsizetype i = 0; i < tribes.size(); ++i) {
        const QString &tribe = tribes.at(i);
        const bool chosen = m_selection.contains(tribe);
        Kit::SoftButton *old = m_chips.value(tribe);
        if (old->isChecked() == chosen)
            continue;
        Kit::SoftButton *chip = makeChip(tribe, chosen);
        const bool focused = old->hasFocus();
        m_row->replaceWidget(old, chip);
        setTabOrder(old, chip);
        old->hide();
        old->deleteLater();
        m_chips.insert(tribe, chip);
        chip->show();
        if (focused)
            chip->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace Lumio
