#pragma once

#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QAbstractButton;
class QLabel;

namespace Lumio {

class AppModel;
namespace AttendanceKit {
class MiddleElidedLabel;
class SplitRow;
}
namespace Kit {
class KitMenu;
class PlainButton;
}

// Today's clock-in and clock-out: whether each is done and where that is
// known from, the reminder times, a day off or a leave day, with the
// actions that go with them (the HR service's pages, the user's own marks
// and leave, a new read of the HR data). The compact form, on the
// dashboard, adds the way to the attendance page. Redraws whenever the
// attendance service, the HR connector or the settings announce a change.
class AttendanceCard final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AttendanceCard)

public:
    AttendanceCard(AppModel &model, bool compact, QWidget *parent = nullptr);
    ~AttendanceCard() override;

    QString title() const;
    QString subtitle() const;
    // The actions stand below the status because the card is narrow.
    bool isStacked() const;
    QAbstractButton *moreButton() const;
    // Opens the "…" menu, made afresh for today as it is now.
    Kit::KitMenu *openMoreMenu();

protected:
    void changeEvent(QEvent *event) override;

private:
    void refresh();

    AppModel &m_model;
    const bool m_compact;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    AttendanceKit::MiddleElidedLabel *m_subtitle = nullptr;
    AttendanceKit::SplitRow *m_header = nullptr;
    AttendanceKit::SplitRow *m_row = nullptr;
    QHBoxLayout *m_status = nullptr;
    QHBoxLayout *m_actions = nullptr;
    Kit::PlainButton *m_more = nullptr;
    QStringList m_rowShown;
    bool m_refreshing = false;
};

} // namespace Lumio
