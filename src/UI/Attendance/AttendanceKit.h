#pragma once

#include <QLabel>

#include "Dashboard/Tone.h"

class QLayout;

namespace Lumio::AttendanceKit {

// Makes the attendance symbols known to the kit (":/kit/icons/…").
void registerIcons();
// Takes every item out of layout; widgets are hidden and deleted later, so
// a button whose press led here survives its own signal.
void clearLayout(QLayout *layout);
// A symbol drawn at size in colour, as a label; empty when the kit lacks it.
QLabel *symbolLabel(const QString &name, double size, const QColor &color, QWidget *parent);

// A one-line label that elides its text in the middle instead of growing.
class MiddleElidedLabel final : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MiddleElidedLabel)

public:
    explicit MiddleElidedLabel(QWidget *parent = nullptr);
    ~MiddleElidedLabel() override;

    void setFullText(const QString &text);
    const QString &fullText() const { return m_text; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_text;
};

} // namespace Lumio::AttendanceKit
