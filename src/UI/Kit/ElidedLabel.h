#pragma once

#include <QLabel>

namespace Lumio::Kit {

// A label that shortens its text to the room it gets, with an ellipsis
// where the mode says (the middle of a file name keeps its beginning and
// its extension), on at most maxLines lines: wrapped between words, or
// anywhere for a name shortened in the middle (a folder path). It never
// asks its row for more than a little width; the whole text is its tooltip.
class ElidedLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(Qt::TextElideMode mode = Qt::ElideMiddle, int maxLines = 1, QWidget *parent = nullptr);
    ~ElidedLabel() override;

    void setFullText(const QString &text);
    const QString &fullText() const { return m_full; }
    // Whether the text shown is shorter than the whole text.
    bool isElided() const { return m_elided; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_maxLines > 1; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void elide();
    QStringList wrapped(int width) const;

    QString m_full;
    Qt::TextElideMode m_mode;
    int m_maxLines;
    bool m_elided = false;
};

} // namespace Lumio::Kit
