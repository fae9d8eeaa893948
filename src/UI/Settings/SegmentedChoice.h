#pragma once

#include <optional>

#include <QList>
#include <QWidget>

namespace Lumio {

namespace Kit {
class SoftButton;
}

// A choice of a few segments side by side; the selected one is filled.
// None is selected for a value that is none of the segments.
class SegmentedChoice : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SegmentedChoice)

public:
    struct Segment
    {
        QString value;
        QString label;
    };

    SegmentedChoice(QList<Segment> segments, QWidget *parent = nullptr);
    ~SegmentedChoice() override;

    void setSelected(std::optional<qsizetype> index);
    std::optional<qsizetype> selected() const { return m_selected; }
    Kit::SoftButton *segment(qsizetype index) const { return m_buttons.value(index); }

Q_SIGNALS:
    // The user picked the segment of value.
    void picked(const QString &value);

private:
    QList<Segment> m_segments;
    QList<Kit::SoftButton *> m_buttons;
    std::optional<qsizetype> m_selected;
};

} // namespace Lumio
