#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace Lumio {

class AppModel;
class EvidenceCard;
class EvidenceList;
class ThumbnailLoader;
namespace Kit {
class Card;
class SoftButton;
}

// The month's screenshots under one header per day, with the search field,
// the fold buttons and the month's log button. Cards are kept by record id:
// a changed record updates its card, a search shows and hides cards, and
// cards are built only as they come near the visible part of the page (the
// list places them itself, see EvidenceList).
class EvidenceSection : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvidenceSection)

public:
    EvidenceSection(AppModel &model, ThumbnailLoader &thumbnails, QWidget *parent = nullptr);
    ~EvidenceSection() override;

    QLineEdit *searchField() const { return m_search; }
    QLabel *countLabel() const { return m_count; }
    Kit::SoftButton *expandButton() const { return m_expand; }
    Kit::SoftButton *collapseButton() const { return m_collapse; }
    Kit::SoftButton *monthLogButton() const { return m_monthLog; }
    // The card of a listed record, built when it was not yet; it stays while
    // the record is in the month.
    EvidenceCard *cardFor(const QUuid &id);
    EvidenceList *list() const { return m_list; }
    QWidget *dayHeader(const QString &groupID) const { return m_headers.value(groupID); }
    Kit::SoftButton *dayLogButton(const QString &groupID) const { return m_dayLogs.value(groupID); }
    const QSet<QString> &collapsed() const { return m_collapsed; }
    // Card widgets alive: those in and near view and a few kept for reuse.
    int builtCards() const;

    // Asks for the month's or one day's recording; the answer comes from
    // the dialog this opens.
    void confirmMonthLog();
    void confirmDayLog(const QString &groupID);

protected:
    void changeEvent(QEvent *event) override;

private:
    void relayout();
    void onRecordsChanged(const QList<QUuid> &ids);
    void refreshButtons(qint64 ready, qint64 missing);
    void toggle(const QString &groupID);
    QWidget *headerFor(const QString &groupID, int index);

    AppModel &m_model;
    ThumbnailLoader &m_thumbnails;
    QLabel *m_count = nullptr;
    QLabel *m_caption = nullptr;
    QLineEdit *m_search = nullptr;
    Kit::SoftButton *m_monthLog = nullptr;
    Kit::SoftButton *m_expand = nullptr;
    Kit::SoftButton *m_collapse = nullptr;
    Kit::Card *m_emptyCard = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_noResults = nullptr;
    EvidenceList *m_list = nullptr;
    QSet<QString> m_collapsed;
    QSet<QUuid> m_reading; // records whose text was being read at the last look
    bool m_restyling = false;
    QHash<QUuid, QString> m_taskDrafts; // the tasks picked but not recorded, at the last look
    QHash<QString, QWidget *> m_headers;
    QHash<QString, Kit::SoftButton *> m_dayLogs;
    QHash<QString, QString> m_headerShown; // what each day header shows
};

} // namespace Lumio
