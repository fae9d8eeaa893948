/*
 * Builds the kit's menu on a KitPopup with a vertical layout of rows. addItem appends a
 * GlassSelectRow and records it in m_items, addSeparator adds a thin line widget, and addSection
 * adds a caption. A row's click closes the popup before running its action. Keys go first to
 * takeRowKey with the recorded rows, then to the popup.
 */
#include "UI/Kit/KitMenu.h"

#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "Theme/Palette.h"
#include "UI/Kit/GlassSelectRow.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

namespace {

// A thin line between groups of rows.
class Separator : public QWidget
{
public:
    // 9 px tall with the 1 px line at y 4, so 4 px lie clear above and below it.
    explicit Separator(QWidget *parent) : QWidget(parent) { setFixedHeight(9); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool dark = isDark(this);
        // The line is inset 10 px on each side, translucent white on dark and black on light.
        painter.fillRect(QRectF(10, 4, width() - 20, 1), dark ? QColor(255, 255, 255, 36) : QColor(0, 0, 0, 28));
    }
};

} // namespace

KitMenu::KitMenu(QWidget *anchor) : KitPopup(anchor), m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(6, 6, 6, 6);
    m_rows->setSpacing(2);
}

KitMenu::~KitMenu() = default;

QAbstractButton *KitMenu::addItem(const QString &label, const std::optional<QString> &icon, std::function<void()> action)
{
    auto *row = new GlassSelectRow(label, icon, false, this);
    row->setMinimumWidth(200);
    // KitPopup sets WA_DeleteOnClose, so close() only schedules the menu's deletion and the moved
    // action still runs here; an empty action is skipped.
    connect(row, &QAbstractButton::clicked, this, [this, action = std::move(action)]() {
        close();
        if (action)
            action();
    });
    m_rows->addWidget(row);
    // Only rows enter m_items, so key navigation passes over separators and captions.
    m_items.append(row);
    return row;
}

void KitMenu::addSeparator()
{
    m_rows->addWidget(new Separator(this));
}

void KitMenu::addSection(const QString &title)
{
    // The test is on rows alone, so a section that opens the menu gets no line even after a
    // separator.
    if (!m_items.isEmpty())
        addSeparator();
    auto *caption = new KitLabel(title, captionFont(QFont::Bold), Theme::secondary(), this);
    caption->setObjectName(QStringLiteral("menuSection"));
    caption->setContentsMargins(10, 2, 10, 2);
    m_rows->addWidget(caption);
}

void KitMenu::keyPressEvent(QKeyEvent *event)
{
    // Keys that takeRowKey handles stop here; the rest reach the popup.
    if (takeRowKey(m_items, event))
        return;
    KitPopup::keyPressEvent(event);
}

} // namespace Lumio::Kit
