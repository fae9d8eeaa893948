/*
 * A row of checkable soft buttons, one per segment, with at most one of them checked and
 * prominent. A click selects its segment and emits picked with that segment's value. setSelected
 * called from code changes only the look and emits nothing. The row starts with no segment
 * selected.
 */
#include "UI/Settings/SegmentedChoice.h"

#include <QHBoxLayout>

#include "UI/Kit/SoftButton.h"

namespace Lumio {

SegmentedChoice::SegmentedChoice(QList<Segment> segments, QWidget *parent)
    : QWidget(parent), m_segments(std::move(segments))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        auto *button = new Kit::SoftButton(m_segments.at(i).label, std::nullopt, this);
        button->setObjectName(QStringLiteral("segment_") + m_segments.at(i).value);
        button->setCheckable(true);
        // i is captured by value, so each button selects and reports its own segment.
        connect(button, &Kit::SoftButton::clicked, this, [this, i]() {
            setSelected(i);
            Q_EMIT picked(m_segments.at(i).value);
        });
        row->addWidget(button);
        m_buttons.append(button);
    }
    row->addStretch(1);
    setSelected(std::nullopt);
}

SegmentedChoice::~SegmentedChoice() = default;

void SegmentedChoice::setSelected(std::optional<qsizetype> index)
{
    m_selected = index;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        // For nullopt, or an index past the last button, every button is off, yet m_selected keeps
        // the given index; each state is set explicitly, which also re-checks a selected button
        // that Qt unchecked on a second click.
        const bool on = index && *index == i;
        m_buttons.at(i)->setChecked(on);
        m_buttons.at(i)->setProminent(on);
    }
}

} // namespace Lumio
