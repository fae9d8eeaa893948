#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QWidget>

#include "OCR/ScreenshotContentWarning.h"

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A screenshot's content warnings as one orange banner: per warning its
// symbol, title line and detail, and for a duplicate name with a suggestion
// the offer "Pakai nama ini" when onUseName is given. Hidden (taking no
// space) when there is nothing to warn about.
class ContentWarningNotice : public QWidget, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContentWarningNotice)

public:
    using UseName = std::function<void(const QString &)>;

    explicit ContentWarningNotice(QWidget *parent = nullptr);
    ~ContentWarningNotice() override;

    // Its orange wash, under its rows.
    QColor groundOver(const QColor &under) const override;

    void setWarnings(const QList<ScreenshotContentWarning> &warnings, UseName onUseName = {});
    int rowCount() const { return int(m_warnings.size()); }

    static QString symbolName(const ScreenshotContentWarning &warning);
    static QString titleLine(const ScreenshotContentWarning &warning);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuild();

    QList<ScreenshotContentWarning> m_warnings;
    UseName m_onUseName;
};

} // namespace Lumio::Kit
