#pragma once

#include <optional>

#include <QAbstractButton>
#include <QPointer>

#include "UI/Kit/KitPopup.h"
#include <QVariant>
#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {



// A drop-down chooser on a glass capsule: the current choice's label (or a
// title of the caller's, or "—") and a chevron; a click opens the list of
// options below it, at least 230 px (or the control's width) wide and at
// most 360 px high. Picking a row sets the selection, then closes the list.
class GlassSelect : public QAbstractButton, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassSelect)

public:
    struct Option
    {
        QVariant value;
        QString label;
        std::optional<QString> icon;
    };

    GlassSelect(const std::optional<QString> &icon, QList<Option> options, const QVariant &selection,
                std::optional<int> fixedWidth = std::nullopt, std::optional<QString> titleOverride = std::nullopt,
                QWidget *parent = nullptr);
    ~GlassSelect() override;

    // Its own glass, under its text.
    QColor groundOver(const QColor &under) const override;

    QVariant selection() const { return m_selection; }
    void setSelection(const QVariant &value);
    // The text the closed control shows.
    QString title() const;
    // The title as drawn at the present width, cut with an ellipsis only
    // when the control is narrower than its hint.
    QString shownTitle() const;
    bool isOpen() const { return m_popup; }
    QWidget *popup() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    // The user picked value (also when it was already selected).
    void picked(const QVariant &value);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void toggleOpen();

    std::optional<QString> m_icon;
    QList<Option> m_options;
    QVariant m_selection;
    std::optional<int> m_width;
    std::optional<QString> m_titleOverride;
    QPointer<KitPopup> m_popup;
};

} // namespace Lumio::Kit
