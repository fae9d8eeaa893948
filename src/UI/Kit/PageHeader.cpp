/*
 * Builds a page's header as one row: a stretching column holding the crumb line, the wrapping
 * title and the optional wrapping subtitle, with the optional trailing widget at the right,
 * aligned to the row's top.
 */
#include "UI/Kit/PageHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"

namespace Lumio::Kit {

PageHeader::PageHeader(const QString &crumb, const QString &title, const std::optional<QString> &subtitle,
                       QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    // No margins: the header's edges are those of the page content around it.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    column->addWidget(new KitLabel(tr("Workspace / %1").arg(crumb), sidebarSectionFont(), Theme::secondary(), this));
    // A long name wraps: the header never asks the page for more width
    // than the window gives it.
    auto *heading = new KitLabel(title, Kit::font(44, QFont::Bold, -1.2), Theme::primary(), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    if (subtitle) {
        auto *line = new KitLabel(*subtitle, title3Font(), Theme::secondary(), this);
        line->setObjectName(QStringLiteral("pageSubtitle"));
        line->setWordWrap(true);
        column->addWidget(line);
    }
    // Stretch 1 gives the text column all spare width; the trailing widget keeps its own size.
    row->addLayout(column, 1);
    if (trailing) {
        // The header becomes the trailing widget's parent, so it goes with the header.
        trailing->setParent(this);
        row->addWidget(trailing, 0, Qt::AlignTop);
    }
}

PageHeader::~PageHeader() = default;

} // namespace Lumio::Kit
