#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

#include "UI/Kit/KeyboardNavigation.h"

class QAbstractScrollArea;

namespace Lumio {

class AppModel;
class EvidenceCard;
class ThumbnailLoader;

// The day headers and screenshot cards of the evidence list, placed by hand
// one under the other. Every row has a known height (a header's is fixed, a
// card's is measured once it was built and guessed from a card of the same
// kind before that), so a change only moves what lies below it and never
// lays out the whole month. Cards exist only for the rows in and near the
// visible part of the page, and for those a Tab or Shift+Tab is about to
// reach: a card that leaves them is kept aside for its record and handed to
// another record when needed. A card that holds the keyboard focus or an
// open menu, popup or dialog stays where it is.
class EvidenceList : public QWidget, public Kit::TabReach
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvidenceList)

public:
    struct Row
    {
        QWidget *header = nullptr; // a day header, or
        QUuid record;              // the record of a card
        int kind = 0;              // cards of one kind share a height guess
    };

    EvidenceList(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent = nullptr);
    ~EvidenceList() override;

    void setRows(const QList<Row> &rows);
    // Brings the built cards of these records up to date; a record that is
    // gone loses its card.
    void updateRecords(const QList<QUuid> &ids);
    // Drops every card (another month).
    void clearCards();
    // Where the keyboard goes from a card that leaves when no other card is
    // there to take it: the controls heading the list.
    void setHeading(QWidget *heading) { m_heading = heading; }

    // The built card of a record, or none.
    EvidenceCard *builtCard(const QUuid &id) const { return m_cards.value(id); }
    // The card of a listed record, built when it was not; it is kept while
    // the record stays in the month.
    EvidenceCard *holdCard(const QUuid &id);
    // Card widgets alive, on screen or kept aside.
    int liveCards() const { return int(m_cards.size()); }
    // Cards placed on the list now (the rest are kept aside, hidden).
    int placedCards() const { return int(m_placed.size()); }
    // Where a listed record's row lies on the list, or an empty rectangle.
    QRect rowRect(const QUuid &id) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The cards beside the row with the keyboard, else the first and the
    // last one.
    void buildTabReach() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Slot
    {
        QWidget *header = nullptr;
        QUuid record;
        int kind = 0;
        int y = 0;
        int height = 0;
    };

    int guessHeight(const Slot &slot) const;
    void noteHeight(const QUuid &id, int kind, int height);
    void computePositions();
    QRect slotRect(const Slot &slot) const;
    QRect visibleArea() const;
    void place();
    void schedulePlace();
    EvidenceCard *cardForSlot(const Slot &slot);
    bool isBusy(EvidenceCard *card) const;
    int measure(EvidenceCard *card) const;
    void setSpare(EvidenceCard *card);
    void keepSpare(EvidenceCard *card);
    // Hides a card that leaves the list; one with the keyboard is hidden at
    // the end of the placing, once its neighbours stand where it stood, and
    // is kept for reuse only then (true).
    bool putAway(EvidenceCard *card);
    // Gives the keyboard in card to the nearest card in sight, else to the
    // heading.
    void handOffFocus(EvidenceCard *card);
    void trimSpares();
    void watchScrollArea();
    // Scrolls the page by what the rows above the view grew.
    void shiftView(int delta);

    AppModel &m_model;
    ThumbnailLoader &m_thumbnails;
    QList<Slot> m_slots;
    QHash<QUuid, int> m_slotOf;
    int m_total = 0;
    QList<QWidget *> m_stacked; // the rows shown, bottom to top, at the last placing
    QHash<QUuid, EvidenceCard *> m_cards; // every live card, by its record
    QSet<QUuid> m_placed;                 // cards on the list
    QList<QUuid> m_spares;                // cards kept aside, oldest first
    QSet<QUuid> m_stale;                  // kept-aside cards whose record changed
    QSet<QUuid> m_held;
    QSet<QUuid> m_unsettled; // cards given a record since they were measured
    QHash<QUuid, int> m_heights; // measured at m_measuredWidth
    QHash<QUuid, int> m_measuredKind;
    QHash<int, int> m_kindHeights;                 // the guess for each kind
    QHash<int, QHash<int, int>> m_kindCounts;      // heights measured per kind

    int m_measuredWidth = -1;
    int m_headerHeight = 0;
    bool m_placing = false;
    bool m_placeQueued = false;
    int m_shift = 0;
    QPointer<QAbstractScrollArea> m_scroll;
    QPointer<QWidget> m_heading;
    QUuid m_leaving; // the card with the keyboard whose row goes out of sight
    QList<QUuid> m_reach; // the cards the next Tab or Shift+Tab may reach
    QList<QPointer<EvidenceCard>> m_puttingAway;
};

} // namespace Lumio
