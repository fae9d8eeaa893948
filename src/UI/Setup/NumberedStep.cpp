/*
 * Builds one numbered guide instruction: a fixed-size circle painted with its number, beside a
 * wrapped label that takes markup. The constructor lines up the label's first line with the
 * circle's centre and lets the label expand across the row. setText passes new text through
 * DriveSetupTexts::boldMarkup only when it differs from the stored text.
 */
#include "UI/Setup/NumberedStep.h"

#include <QHBoxLayout>
#include <QPainter>

#include "Pages/Setup/DriveSetupTexts.h"
#include "Theme/Palette.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Setup/GuideParts.h"

namespace Lumio {

namespace {

constexpr int circle = 26;

class NumberBadge : public QWidget
{
public:
    NumberBadge(int number, QWidget *parent) : QWidget(parent), m_number(QString::number(number))
    {
        setFixedSize(circle, circle);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The white number cannot grow lighter: the circle's tone gives way.
        const QFont font = Kit::calloutFont(QFont::Bold);
        // fillUnder is given the accent, the fixed white text colour and the contrast the bold
        // callout font needs; the lambda returns each candidate fill unchanged.
        p.setBrush(Theme::fillUnder(Theme::accent(), Qt::white, Kit::neededContrast(font),
                                    [](const QColor &fill) { return fill; }));
        p.drawEllipse(QRectF(rect()));
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(rect(), Qt::AlignCenter, m_number);
    }

private:
    QString m_number;
};

} // namespace

NumberedStep::NumberedStep(int number, const QString &text, QWidget *parent)
    : QWidget(parent), m_number(number), m_text(text)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new NumberBadge(number, this), 0, Qt::AlignTop);
    m_label = GuideParts::wrapped(text, Kit::bodyFont(), Theme::primary(), this, true);
    // The first line sits in the middle of the circle.
    const int line = QFontMetrics(m_label->font()).height();
    // For example, a 16-pixel line in the 26-pixel circle gets a top margin of 5; a line taller
    // than the circle gets no margin.
    m_label->setContentsMargins(0, qMax(0, (circle - line) / 2), 0, 0);
    // Keeps the height-for-width of the wrapped label.
    QSizePolicy policy = m_label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Expanding);
    m_label->setSizePolicy(policy);
    row->addWidget(m_label, 1);
}

NumberedStep::~NumberedStep() = default;

void NumberedStep::setText(const QString &text)
{
    // Unchanged text skips the relabel. m_text keeps the raw text with its "**" marks, and only
    // the label receives the converted markup.
    if (text == m_text)
        return;
    m_text = text;
    m_label->setText(DriveSetupTexts::boldMarkup(text));
}

} // namespace Lumio
