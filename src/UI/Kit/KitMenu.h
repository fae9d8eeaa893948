#pragma once

#include <functional>
#include <optional>

#include <QList>

#include "UI/Kit/KitPopup.h"

class QAbstractButton;
class QVBoxLayout;

namespace Lumio::Kit {

// A menu in the kit's look: a popover of rows at its control. A row is
// picked by a click, or by ↑ ↓ and Return; the menu closes first, then the
// row's action runs. Escape or a click elsewhere closes it.
class KitMenu : public KitPopup
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KitMenu)

public:
    explicit KitMenu(QWidget *anchor);
    ~KitMenu() override;

    QAbstractButton *addItem(const QString &label, const std::optional<QString> &icon, std::function<void()> action);
    void addSeparator();
    // A caption over the rows that follow (after a line when rows stand
    // above it).
    void addSection(const QString &title);
    QList<QAbstractButton *> items() const { return m_items; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QVBoxLayout *m_rows;
    QList<QAbstractButton *> m_items;
};

} // namespace Lumio::Kit
