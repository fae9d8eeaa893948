#pragma once

#include <QAbstractButton>

namespace Lumio {

// One activity-name suggestion: a circle (a filled check when chosen), the
// title and a trailing note, on an accent wash while chosen or highlighted.
// A click anywhere on the row runs it; it never takes the keyboard focus.
class SuggestionRow : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuggestionRow)

public:
    SuggestionRow(const QString &title, bool selected, bool highlighted, const QString &detail,
                  QWidget *parent = nullptr);
    ~SuggestionRow() override;

    bool isSelected() const { return m_selected; }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QString detail() const { return m_detail; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected;
    bool m_highlighted;
    QString m_detail;
};

} // namespace Lumio
