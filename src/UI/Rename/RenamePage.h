#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/QuestionSheet.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace Lumio {

class AppModel;
class RenameApplyQueue;
class RenameCard;
class RenamePageState;
class ThumbnailLoader;
namespace Kit {
class ColumnLayout;
class GlassSwitch;
class SoftButton;
}

// The rename workspace: the month's screenshots by day, each as a rename
// card, with the switch that lists only those needing a rename, folding of
// days, and the bar that applies every drafted rename one confirmed file at
// a time. Cards are built as they come near the visible area or a Tab or
// Shift+Tab is about to reach them, and kept; a change of one record
// refreshes its card only.
class RenamePage : public QWidget, public Kit::TabReach
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenamePage)

public:
    RenamePage(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent = nullptr);
    ~RenamePage() override;

    RenamePageState &state() const { return *m_state; }
    RenameApplyQueue &queue() const { return *m_queue; }
    // The card of a record, when built.
    RenameCard *card(const QUuid &id) const { return m_cards.value(id); }
    int builtCards() const { return int(m_cards.size()); }
    Kit::SoftButton *applyButton() const { return m_apply; }
    Kit::GlassSwitch *pendingSwitch() const { return m_switch; }
    QLabel *barLabel() const { return m_barText; }
    Kit::QuestionSheet *queueQuestion() const { return m_question; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Builds the cards near the visible area (also run after every layout).
    void buildVisibleCards();
    // The cards beside the row with the keyboard, else the first and the
    // last one.
    void buildTabReach() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    // The card of from, when it has the keyboard and leaves the list (or a
    // control of it stops working), hands it to a card among listed; true
    // when it did.
    bool handOffFocus(const QUuid &from, const QSet<QUuid> &listed);
    void queueBuild();
    // Builds the cards near the visible area and those of reached (the
    // placeholders a Tab or Shift+Tab is about to reach).
    void buildCards(const QSet<QWidget *> &reached);
    void layOut();
    // The widget with the keyboard in the list and where it stands in the
    // view, while the list changes around it.
    struct FocusAnchor
    {
        QPointer<QWidget> widget;
        int y = 0;
        bool intoSight = false;
    };
    FocusAnchor anchorFocus(bool bringIntoSight) const;
    void keepInPlace(const FocusAnchor &anchor);
    void refreshBar();
    void refreshCards(const QList<QUuid> &ids);
    void showErrors();
    void askQueue();
    QString structureKey();

    AppModel &m_model;
    ThumbnailLoader &m_thumbnails;
    RenamePageState *m_state = nullptr;
    RenameApplyQueue *m_queue = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    Kit::ColumnLayout *m_contentLayout = nullptr;
    QLabel *m_subtitle = nullptr;
    Kit::GlassSwitch *m_switch = nullptr;
    QWidget *m_errors = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_noShots = nullptr;
    QLabel *m_noShotsTitle = nullptr;
    QLabel *m_noShotsHint = nullptr;
    QWidget *m_sections = nullptr;
    QWidget *m_shelf = nullptr;
    Kit::ColumnLayout *m_sectionsLayout = nullptr;
    QLabel *m_barText = nullptr;
    Kit::SoftButton *m_apply = nullptr;
    QHash<QUuid, RenameCard *> m_cards;
    QList<QPair<QWidget *, QUuid>> m_placeholders;
    QList<QUuid> m_listed; // the records whose cards or placeholders are listed, in order
    QString m_structure;
    QSet<QUuid> m_ocrShown;
    QSet<QUuid> m_aiShown;
    QPointer<Kit::QuestionSheet> m_question;
    bool m_buildQueued = false;
    bool m_rebuilding = false;
    bool m_focusFirstField = true;
};

} // namespace Lumio
