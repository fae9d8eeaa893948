#pragma once

#include <QWidget>

class QLabel;

namespace Lumio {

// One numbered instruction of a guide: the number in a filled accent
// circle, then the text ("**" marks bold words), wrapped.
class NumberedStep : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumberedStep)

public:
    NumberedStep(int number, const QString &text, QWidget *parent = nullptr);
    ~NumberedStep() override;

    int number() const { return m_number; }
    QString text() const { return m_text; }
    QLabel *textLabel() const { return m_label; }
    void setText(const QString &text);

private:
    int m_number;
    QString m_text;
    QLabel *m_label;
};

} // namespace Lumio
