#pragma once

#include <QScrollArea>

namespace Lumio::Kit {

// The scrolling column of a page: a vertical scroll view over the content,
// which carries its own insets and width limits.
class PageScroll : public QScrollArea
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageScroll)

public:
    explicit PageScroll(QWidget *content, QWidget *parent = nullptr);
    ~PageScroll() override;
};

} // namespace Lumio::Kit
