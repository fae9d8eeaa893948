#pragma once

#include <memory>

#include <QWidget>

class QSvgRenderer;

namespace Lumio {

// A guide picture from the program's images, scaled to the width it gets
// (at most 620), with rounded corners and a faint outline, indented to
// where the texts of the numbered steps begin.
class GuidePicture : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuidePicture)

public:
    ~GuidePicture() override;

    // Nothing when the program carries no picture of that name.
    static GuidePicture *create(const QString &name, QWidget *parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GuidePicture(std::unique_ptr<QSvgRenderer> picture, QWidget *parent);
    QRectF pictureRect() const;

    std::unique_ptr<QSvgRenderer> m_picture;
};

} // namespace Lumio
