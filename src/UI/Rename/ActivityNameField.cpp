/*
 * Edits an activity name for one record, with a suggestion list underneath. ActivityNameFieldState
 * keeps the typed text, the suggestions, the highlight and the focus; it obtains suggestions from
 * the model through its first callback and applies a chosen one through its second. The field
 * feeds it text and focus changes and its keys through an event filter, and whenever the state
 * changes, showState() mirrors it into SuggestionList. The draft title lives in the model: user
 * edits are written there, and refresh() copies it back into the field.
 */
#include "UI/Rename/ActivityNameField.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "Pages/Rename/ActivityNameFieldState.h"
#include "Core/AppModel.h"
#include "Pages/Rename/RenameCardState.h"
#include "Theme/Palette.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassPainter.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Rename/SuggestionRow.h"

namespace Lumio {

// The suggestion rows on a raised glass panel, part of the field's column.
class SuggestionList : public QWidget, public Kit::SurfaceGround
{
public:
    // Its ground is the glass over whatever lies underneath.
    QColor groundOver(const QColor &under) const override
    {
        return Kit::glassGround(this, {std::nullopt, true, 1.0}, under);
    }

    explicit SuggestionList(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
    {
        // Shadow room is measured once, from material mode in light mode, and kept in m_room for
        // both the margins and painting.
        m_room = Kit::shadowMargins(surfaceLayers(GlassMode::material, false, {std::nullopt, true, 1}).shadow);
        m_layout->setContentsMargins(qRound(m_room.left() + 6), qRound(m_room.top() + 6), qRound(m_room.right() + 6),
                                     qRound(m_room.bottom() + 6));
        m_layout->setSpacing(2);
        // The hint label is the first item and stays after every row.
        m_hint = new Kit::KitLabel(QStringLiteral("Tab memilih · ↑↓ berpindah · Esc menutup"), Kit::font(9),
                                   Theme::secondary(), this);
        m_hint->setContentsMargins(8, 0, 0, 0);
        m_layout->addWidget(m_hint);
    }

    QList<SuggestionRow *> rows() const { return m_rows; }

    // Old rows are deleted and new ones made; each row at index i is inserted before the hint, so
    // with 3 items the rows take 0–2 and the hint moves to 3. A click passes its index to onClick.
    void setRows(const QList<ActivityRecommendation> &items, int highlight,
                 const std::function<void(int)> &onClick)
    {
        for (SuggestionRow *row : std::as_const(m_rows))
            delete row;
        m_rows.clear();
        for (int i = 0; i < items.size(); ++i) {
            const ActivityRecommendation &item = items.at(i);
            auto *row = new SuggestionRow(item.title, false, i == highlight,
                                          RenameCardState::sourceLabel(item.source), this);
            connect(row, &QAbstractButton::clicked, this, [onClick, i]() { onClick(i); });
            m_layout->insertWidget(i, row);
            m_rows.append(row);
        }
    }

    // Only the highlight changes; the rows are kept.
    void setHighlight(int highlight)
    {
        for (int i = 0; i < m_rows.size(); ++i)
            m_rows.at(i)->setHighlighted(i == highlight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const SurfaceLayers layers = surfaceLayers(Kit::glassMode(), Kit::isDark(this), {std::nullopt, true, 1.0});
        // Glass is painted inside the shadow room with radius 16.
        Kit::paintGlass(painter, QRectF(rect()).marginsRemoved(m_room), 16, layers);
    }

private:
    QVBoxLayout *m_layout;
    QLabel *m_hint = nullptr;
    QList<SuggestionRow *> m_rows;
    QMarginsF m_room;
};

ActivityNameField::ActivityNameField(AppModel &model, const QUuid &recordID, QWidget *parent)
    : QWidget(parent), m_model(model), m_recordID(recordID)
{
    // The first callback returns at most rowLimit suggestions, and an empty list when the record
    // no longer exists.
    m_state = new ActivityNameFieldState(
        [this](const QString &typed) {
            const auto record = m_model.record(m_recordID);
            if (!record)
                return QList<ActivityRecommendation>{};
            return m_model.nameSuggestions(*record, typed, ActivityNameFieldState::rowLimit);
        },
        [this](const ActivityRecommendation &candidate) {
            if (const auto record = m_model.record(m_recordID))
                m_model.chooseRecommendation(*record, candidate);
            // After a choice the field is refilled from the model's draft.
            refresh();
        },
        this);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    m_edit = new Kit::GlassField(this, 10);
    m_edit->setPlaceholderText(QStringLiteral("Nama aktivitas — ketik untuk saran"));
    // Focus and key events of the edit go through eventFilter.
    m_edit->installEventFilter(this);
    column->addWidget(m_edit);
    m_list = new SuggestionList(this);
    m_list->hide();
    column->addWidget(m_list);

    // Only the user's edits go into the draft.
    connect(m_edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (const auto record = m_model.record(m_recordID))
            m_model.setDraftTitle(*record, text);
    });
    connect(m_edit, &QLineEdit::textChanged, m_state, &ActivityNameFieldState::textChanged);
    connect(m_state, &ActivityNameFieldState::changed, this, &ActivityNameField::showState);
    refresh();
}

ActivityNameField::~ActivityNameField()
{
    m_state->cancelSearch();
}

void ActivityNameField::refresh()
{
    const auto record = m_model.record(m_recordID);
    if (!record)
        return;
    const QString title = m_model.draft(*record).title;
    // Compared first, because setText resets the cursor and emits textChanged even when the text
    // is the same.
    if (m_edit->text() != title)
        m_edit->setText(title);
}

QList<SuggestionRow *> ActivityNameField::rows() const
{
    return m_list->rows();
}

bool ActivityNameField::isListShown() const
{
    // isHidden reflects this widget's own hide and show, whatever its ancestors' state.
    return !m_list->isHidden();
}

// Rows are rebuilt only when their count or any title differs; with the same titles and the
// highlight moving from 1 to 2 only setHighlight runs.
void ActivityNameField::showState()
{
    const ActivityNameFieldState &s = *m_state;
    bool rebuilt = false;
    if (m_list->rows().size() != s.items().size()) {
        rebuilt = true;
    } else {
        for (int i = 0; i < s.items().size(); ++i) {
            if (m_list->rows().at(i)->text() != s.items().at(i).title)
                rebuilt = true;
        }
    }
    if (rebuilt)
        m_list->setRows(s.items(), s.highlight(), [this](int row) { m_state->acceptRow(row); });
    else
        m_list->setHighlight(s.highlight());
    const bool wasHidden = m_list->isHidden();
    m_list->setVisible(s.showsSuggestions());
    // Scrolls only when the list goes from hidden to shown, not on each change while it is open.
    if (wasHidden && s.showsSuggestions()) {
        // The rows open below the field: the page scrolls them into view
        // once they are laid out.
        QTimer::singleShot(0, this, [this]() {
            for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
                if (auto *area = qobject_cast<QScrollArea *>(up)) {
                    area->ensureWidgetVisible(m_list, 0, 16);
                    break;
                }
            }
        });
    }
}

// Focus changes go to the state; keys the state would use are claimed before shortcuts and then
// handled; anything else goes to the edit.
bool ActivityNameField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_state->setFocused(true);
            break;
        case QEvent::FocusOut:
            // A click on a row takes no focus, so the list is still there
            // for the click to land on.
            m_state->setFocused(false);
            break;
        case QEvent::ShortcutOverride: {
            // Claimed here, the key reaches the field instead of a shortcut.
            auto *key = static_cast<QKeyEvent *>(event);
            // Accepting the ShortcutOverride keeps a window shortcut on the same key from taking
            // it.
            if (m_state->wouldConsume(key->key(), key->modifiers())) {
                event->accept();
                return true;
            }
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            // A key the state handled is consumed, so the edit never sees it.
            if (m_state->handleKey(key->key(), key->modifiers()))
                return true;
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Lumio
