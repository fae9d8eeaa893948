/*
 * Builds the name field with its row of clickable suggestions, a confirmation line and a note, and
 * keeps all of them in step with the typed text. Each user edit and each setName call runs
 * refresh. refresh asks ProfileRules::nameField for a view of the current text, checked against
 * the TANameIndex built from the directory. It then rebuilds the suggestion rows from scratch and
 * shows the confirmation, the note, or neither. Clicking a suggestion fills the field with that
 * person's name and emits nameEdited, as typing does.
 */
#include "UI/Settings/ProfileNameField.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include "Pages/Settings/ProfileRules.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SurfaceGround.h"
#include "UI/Settings/SettingsParts.h"

namespace Lumio {

PersonSuggestion::PersonSuggestion(const TAPerson &person, QWidget *parent) : QAbstractButton(parent), m_person(person)
{
    setObjectName(QStringLiteral("personSuggestion"));
    // The button's own text is set to the name, but paintEvent never draws it; the visible name
    // comes from the child label.
    setText(person.name);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(new ToneSymbol(QStringLiteral("person.crop.circle"), 16, Tone::accent, this));
    auto *name = new Kit::KitLabel(person.name, Kit::bodyFont(QFont::Medium), Theme::primary(), this);
    // The child labels ignore the mouse so presses and hover reach the button; without this, a
    // click on the name would land on the label and the row would not emit clicked.
    name->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(name);
    row->addStretch(1);
    auto *detail = new Kit::KitLabel(ProfileRules::suggestionDetail(person), Kit::captionFont(), Theme::secondary(), this);
    detail->setObjectName(QStringLiteral("suggestionDetail"));
    detail->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(detail);
}

PersonSuggestion::~PersonSuggestion() = default;

// The hint comes from the row layout: symbol, name, stretch and detail inside the 12/8 margins.
QSize PersonSuggestion::sizeHint() const
{
    return layout()->sizeHint();
}

void PersonSuggestion::paintEvent(QPaintEvent *)
{
    // Nothing is drawn unless the row is hovered or focused; the wash is the accent colour at 12%
    // opacity, and the child widgets paint on top of it.
    if (!m_hover && !hasFocus())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = Theme::accent();
    wash.setAlphaF(0.12);
    painter.fillRect(rect(), wash);
}

void PersonSuggestion::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // The hover flag is set after the base handler, and update() repaints so the wash appears or
    // clears at once.
    m_hover = true;
    update();
}

void PersonSuggestion::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    m_hover = false;
    update();
}

namespace {

// The list's faint rounded backdrop.
class SuggestionList : public QWidget, public Kit::SurfaceGround
{
public:
    using QWidget::QWidget;

    // Reports Theme::seenOver for the same fill that paintEvent draws, so anything asking what
    // lies under it sees the list's tint.
    QColor groundOver(const QColor &under) const override { return Theme::seenOver(fill(), under); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill());
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }

private:
    // The primary colour, resolved for the current light or dark look, at 5% opacity, so the tint
    // follows the theme.
    QColor fill() const { return Theme::withOpacity(Theme::primary().resolve(Kit::isDark(this)), 0.05); }
};

} // namespace

// m_index is built once here from directory, which must outlive the field.
ProfileNameField::ProfileNameField(const TADirectory &directory, const QFont &font, QWidget *parent)
    : QWidget(parent), m_index(std::make_unique<TANameIndex>(directory))
{
    SettingsParts::registerIcons();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_field = new Kit::GlassField(this, 10);
    m_field->setObjectName(QStringLiteral("profileNameField"));
    m_field->setPlaceholderText(QStringLiteral("Nama lengkap"));
    m_field->setFont(font);
    column->addWidget(m_field);

    m_list = new SuggestionList(this);
    m_list->setObjectName(QStringLiteral("suggestionList"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    column->addWidget(m_list);

    // The confirmation starts empty; refresh gives it its text and shows or hides it.
    m_confirmation = new SymbolLine(QString(), QStringLiteral("checkmark.seal.fill"), Tone::success, Kit::calloutFont(),
                                    this);
    m_confirmation->setObjectName(QStringLiteral("nameConfirmation"));
    column->addWidget(m_confirmation);
    m_note = SettingsParts::caption(QString(), this);
    m_note->setObjectName(QStringLiteral("nameNote"));
    column->addWidget(m_note);

    // textEdited fires only for user edits, not for setText, so setName does not emit nameEdited
    // through here; refresh runs first so listeners already see the new suggestions and status.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        refresh();
        Q_EMIT nameEdited(text);
    });
    // Sets the parts' visibility for the starting text before any edit.
    refresh();
}

ProfileNameField::~ProfileNameField() = default;

QString ProfileNameField::name() const
{
    return m_field->text();
}

void ProfileNameField::setName(const QString &name)
{
    // setText is skipped when the text already matches, but refresh still rebuilds the view either
    // way.
    if (m_field->text() != name)
        m_field->setText(name);
    refresh();
}

QList<PersonSuggestion *> ProfileNameField::suggestions() const
{
    QList<PersonSuggestion *> rows;
    // Walks the list layout top to bottom and keeps only PersonSuggestion rows, skipping the
    // dividers placed between them.
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto *row = qobject_cast<PersonSuggestion *>(m_listLayout->itemAt(i)->widget()))
            rows.append(row);
    }
    return rows;
}

QString ProfileNameField::statusText() const
{
    // isVisibleTo(this) asks whether the part would show if this field were shown, so the answer
    // holds while the field itself is hidden; the confirmation is checked first.
    if (m_confirmation->isVisibleTo(this))
        return m_confirmation->text();
    if (m_note->isVisibleTo(this))
        return m_note->text();
    return {};
}

void ProfileNameField::refresh()
{
    const ProfileRules::NameFieldView view = ProfileRules::nameField(*m_index, m_field->text());
    // The old rows and dividers are cleared first, so rows never pile up across edits.
    Kit::clearLayout(m_listLayout);
    // Tab goes from the field through the suggestions, then on to what
    // follows the field.
    QWidget *before = m_field;
    for (qsizetype i = 0; i < view.suggestions.size(); ++i) {
        auto *row = new PersonSuggestion(view.suggestions.at(i), m_list);
        QWidget::setTabOrder(before, row);
        before = row;
        // The name is captured by value because the view is a local that ends with this call,
        // while the row can be clicked later.
        connect(row, &PersonSuggestion::clicked, this, [this, name = view.suggestions.at(i).name]() {
            setName(name);
            Q_EMIT nameEdited(name);
        });
        m_listLayout->addWidget(row);
        // Dividers go only between rows: three suggestions get dividers after rows 0 and 1 but not
        // after row 2, so two in all.
        if (i + 1 < view.suggestions.size()) {
            m_listLayout->addWidget(SettingsParts::divider(m_list, 0, 12));
        }
    }
    // The list shows only with suggestions, the confirmation only with a match, and the note only
    // when the rules give one.
    m_list->setVisible(!view.suggestions.isEmpty());
    m_confirmation->setVisible(view.match.has_value());
    // The confirmation text is updated even while it is hidden, so it stays current with the view.
    m_confirmation->set(view.confirmation, QStringLiteral("checkmark.seal.fill"), Tone::success);
    m_note->setVisible(view.note.has_value());
    m_note->setText(view.note.value_or(QString()));
}

} // namespace Lumio
