#pragma once

#include <optional>

#include <QLineEdit>

#include "UI/Kit/SurfaceGround.h"

namespace Lumio::Kit {

// A single-line text field in the glass look: a rounded card-fill field
// with a soft gradient border, an accent border and a 3.5 px accent ring
// just outside its edge while focused. By default the look follows the
// keyboard focus; setFocusedLook() makes it follow the caller's flag alone.
// While it is not being edited it shows its text from the start: a text
// set from outside and a field the user leaves scroll back to the first
// character, as far as the text fits.
class GlassField : public QLineEdit, public SurfaceGround
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlassField)

public:
    // The widget keeps this much room around the field for its ring.
    static constexpr int ringRoom = 4;

    explicit GlassField(QWidget *parent = nullptr, double radius = 10);
    ~GlassField() override;

    // Its own glass, under its text.
    QColor groundOver(const QColor &under) const override;

    void setFocusedLook(std::optional<bool> focused);
    bool showsFocusedLook() const;
    // The field's own rounded rectangle within the widget.
    QRectF fieldRect() const;
    double radius() const { return m_radius; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    double m_radius;
    std::optional<bool> m_focused;
    // From the focus coming in until it goes elsewhere; a popup or another
    // window taking it for a while keeps the edit going.
    bool m_editing = false;
    bool m_userEdit = false;
};

} // namespace Lumio::Kit
