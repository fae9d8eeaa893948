#pragma once

#include <optional>

#include <QWidget>

namespace Lumio::Kit {

// The large header of a page: the crumb line "Workspace / <crumb>", the
// title at 44 px, an optional subtitle, and a trailing control at the right.
class PageHeader : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageHeader)

public:
    PageHeader(const QString &crumb, const QString &title, const std::optional<QString> &subtitle,
               QWidget *trailing = nullptr, QWidget *parent = nullptr);
    ~PageHeader() override;
};

} // namespace Lumio::Kit
