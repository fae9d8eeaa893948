#pragma once

#include <optional>

#include <QWidget>

#include "Pages/Setup/DriveSetupTexts.h"
#include "UI/Setup/DriveGuideDrawing.h"

namespace Lumio {

// A guide picture of the link step, drawn from the month's example in the
// look of the page it sits on, scaled to the width it gets (at most 620),
// with rounded corners and a faint outline, indented to where the texts of
// the numbered steps begin.
class GuidePicture : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GuidePicture)

public:
    ~GuidePicture() override;

    // Nothing for a name the program has no picture of.
    static GuidePicture *create(const QString &name, const DriveSetupTexts::GuideExample &example,
                                QWidget *parent = nullptr);

    void setExample(const DriveSetupTexts::GuideExample &example);
    // The texts the last painting drew, in the order it drew them.
    const QStringList &drawnTexts() const { return m_drawn; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GuidePicture(DriveGuideDrawing::Picture picture, const DriveSetupTexts::GuideExample &example, QWidget *parent);
    QRectF pictureRect() const;

    DriveGuideDrawing::Picture m_picture;
    DriveSetupTexts::GuideExample m_example;
    QStringList m_drawn;
};

} // namespace Lumio
