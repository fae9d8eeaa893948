/*
 * Shows one activity record's rename panel, where the user picks a suggested or dictionary name or
 * types one, picks a project, sees the planned file name and confirms a single rename. The
 * constructor builds the fixed widgets once. refresh reads RenamePanelState again, rebuilds the
 * project chooser and the suggestion rows, and sets the visibility of each note. rebuildDictionary
 * rebuilds only the dictionary results as the query changes. Rows and the chooser are deleted and
 * rebuilt, so handlers on them change m_state first and then schedule refresh through a queued
 * call, because refresh would otherwise delete the widget whose signal is still running.
 */
#include "UI/Rename/RenamePanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "Core/AppModel.h"
#include "Core/AppSettings.h"
#include "Pages/Rename/RenameCardState.h"
#include "Theme/Palette.h"
#include "UI/Kit/Divider.h"
#include "UI/Kit/GlassField.h"
#include "UI/Kit/GlassSelect.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"
#include "UI/Kit/ElidedLabel.h"
#include "UI/Kit/PlainButton.h"
#include "UI/Kit/StatusChip.h"
#include "UI/Kit/QuestionSheet.h"
#include "UI/Kit/ScrollBars.h"

namespace Lumio {

namespace {

// Fixed tints: purple for evidence chips, blue for project chips, orange for warnings and red for
// the error line.
const QColor purple(0xAF, 0x52, 0xDE);
const QColor blue(0x00, 0x7A, 0xFF);
const QColor orange(0xFF, 0x95, 0x00);
const QColor red(0xFF, 0x3B, 0x30);

// The label is plain text, so OCR words, record titles or error text are never read as rich text,
// and it wraps so long notes stay within the card's width.
QLabel *tinted(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

// A caption-sized text button in the accent colour, used for the OCR text toggle and for the
// reread action.
QAbstractButton *linkButton(const QString &text, QWidget *parent)
{
    return new Kit::PlainButton(text, std::nullopt, Kit::captionFont(), Theme::accentText(), parent);
}

// A label of several words that wraps rather than widening the sheet.
Kit::KitLabel *wrapping(Kit::KitLabel *label)
{
    label->setWordWrap(true);
    return label;
}

// Empties a holder: its child widgets and the items of its layout.
void clear(QWidget *holder)
{
    // The layout items are taken out before any widget is deleted. Deleting a widget item does not
    // delete its widget, so the holder's direct child widgets are then deleted separately. Widgets
    // placed in nested layouts are also parented to the holder, so this removes them as well.
    while (QLayoutItem *item = holder->layout()->takeAt(0))
        delete item; // a nested layout goes with its items
    qDeleteAll(holder->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
}

// A whole-row button around a candidate's lines; chosen rows are washed.
class CandidateButton : public QAbstractButton
{
public:
    // Rows take no focus, so Tab goes past them to the fields. They still respond to clicks.
    CandidateButton(bool selected, QWidget *parent) : QAbstractButton(parent), m_selected(selected)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }
    // The button's size follows the candidate lines laid out inside it. Without a layout the hint
    // is an invalid QSize.
    QSize sizeHint() const override { return layout() ? layout()->sizeHint() : QSize(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // An unselected row paints nothing of its own, so only its child labels show.
        if (!m_selected)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // A selected row gets a wash of the accent colour at 10% opacity, with corners of radius
        // 6.
        painter.setBrush(Theme::withOpacity(Theme::accent(), 0.1));
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }

private:
    bool m_selected;
};

} // namespace

// The state is built from the model and the record. The fields are filled from it, and only the
// first refresh sets what is visible.
RenamePanel::RenamePanel(AppModel &model, const ActivityRecord &record, QWidget *parent)
    : Kit::Card(parent, 18), m_model(model), m_state(model, record)
{
    QVBoxLayout *column = contentLayout();
    column->setSpacing(10);
    auto *heading = new Kit::KitLabel(QStringLiteral("Nama Aktivitas"), Kit::headlineFont(), Theme::headerText(), this);
    heading->setObjectName(QStringLiteral("sectionTitle"));
    column->addWidget(heading);
    m_locked = new Kit::KitLabel(QStringLiteral("Screenshot sudah dikirim ke Slack, jadi namanya tidak dapat diubah lagi."),
                                 Kit::bodyFont(), Theme::secondary(), this);
    m_locked->setWordWrap(true);
    column->addWidget(m_locked);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    m_suggestions = new QWidget(m_body);
    new QVBoxLayout(m_suggestions);
    m_suggestions->layout()->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_suggestions);

    m_query = new Kit::GlassField(m_body, 10);
    m_query->setPlaceholderText(QStringLiteral("Cari di kamus aktivitas, mis. “ngedraf siaran pers”"));
    // textEdited fires only on user edits, so the query updates the state and rebuilds just the
    // dictionary results, not the whole panel.
    connect(m_query, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.query = text;
        rebuildDictionary();
    });
    body->addWidget(m_query);
    m_results = new QWidget(m_body);
    new QVBoxLayout(m_results);
    m_results->layout()->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_results);

    auto *divider = new Kit::Divider(m_body);
    body->addWidget(divider);

    m_title = new Kit::GlassField(m_body, 10);
    m_title->setPlaceholderText(QStringLiteral("Nama aktivitas pekerjaan"));
    m_title->setText(m_state.title);
    // Typing updates the title in the state and refreshes the panel. refresh's own setText does
    // not emit textEdited, so this handler does not loop.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_state.title = text;
        refresh();
    });
    body->addWidget(m_title);
    m_projectHolder = new QWidget(m_body);
    new QHBoxLayout(m_projectHolder);
    m_projectHolder->layout()->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_projectHolder);

    m_plannedCaption = new Kit::KitLabel(QStringLiteral("Nama file baru"), Kit::captionFont(), Theme::secondary(), m_body);
    body->addWidget(m_plannedCaption);
    // The planned name is shown on one line and elided in the middle, so both its start and its
    // end stay visible. It can be selected with the mouse.
    m_planned = new Kit::ElidedLabel(Qt::ElideMiddle, 1, m_body);
    QFont mono(QStringLiteral("DejaVu Sans Mono"));
    mono.setPixelSize(12);
    m_planned->setFont(mono);
    m_planned->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->addWidget(m_planned);
    m_numbered = tinted(QStringLiteral("Nama tersebut sudah dipakai file lain; nomor ditambahkan agar tidak menimpa."),
                        Kit::captionFont(), orange, m_body);
    body->addWidget(m_numbered);
    m_dateNote = tinted(QStringLiteral("Konfirmasi tanggal aktivitas di atas sebelum mengganti nama."), Kit::captionFont(),
                        orange, m_body);
    body->addWidget(m_dateNote);
    m_error = tinted(QString(), Kit::captionFont(), red, m_body);
    body->addWidget(m_error);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    m_rename = new Kit::SoftButton(QStringLiteral("Ganti Nama…"), std::nullopt, m_body);
    m_rename->setProminent(true);
    connect(m_rename, &QAbstractButton::clicked, this, &RenamePanel::askRename);
    buttonRow->addWidget(m_rename);
    body->addLayout(buttonRow);
    column->addWidget(m_body);

    // Record changes and OCR progress both redraw the panel, so the lock state, the suggestions
    // and the planned name follow the model.
    connect(&model, &AppModel::recordsChanged, this, &RenamePanel::refresh);
    connect(&model, &AppModel::ocrInProgressChanged, this, &RenamePanel::refresh);
    refresh();
}

RenamePanel::~RenamePanel() = default;

void RenamePanel::refresh()
{
    // A locked record shows only its notice. Nothing below this return is updated while the record
    // is locked.
    const bool locked = m_state.section() == RenamePanelState::Section::locked;
    m_locked->setVisible(locked);
    m_body->setVisible(!locked);
    if (locked)
        return;
    rebuildSuggestions();
    // The text is set only when it differs, so a refresh during typing does not reset the cursor.
    if (m_title->text() != m_state.title)
        m_title->setText(m_state.title);

    // The project chooser shows its title afresh for each value.
    clear(m_projectHolder);
    // The first option carries an invalid QVariant, which stands for no project. One option
    // follows for each category in the settings.
    QList<Kit::GlassSelect::Option> options{{QVariant(), QStringLiteral("Proyek: belum dipilih"), std::nullopt}};
    for (const QString &category : m_model.settings().projectCategories())
        options.append({category, category, std::nullopt});
    const QString projectTitle =
        m_state.project ? QStringLiteral("Proyek: ") + *m_state.project : QStringLiteral("Proyek: belum dipilih");
    // The chooser is rebuilt on every refresh, so its title always matches the current project.
    m_project = new Kit::GlassSelect(QStringLiteral("tag"), options, m_state.project ? QVariant(*m_state.project) : QVariant(),
                                     std::nullopt, projectTitle, m_projectHolder);
    connect(m_project, &Kit::GlassSelect::picked, this, [this](const QVariant &value) {
        // An invalid or null value clears the project. The refresh is queued because refresh
        // deletes m_project, and m_project is the widget emitting picked.
        m_state.project = value.isValid() && !value.isNull() ? std::optional<QString>(value.toString()) : std::nullopt;
        QMetaObject::invokeMethod(this, &RenamePanel::refresh, Qt::QueuedConnection);
    });
    m_projectHolder->layout()->addWidget(m_project);
    static_cast<QHBoxLayout *>(m_projectHolder->layout())->addStretch(1);

    // With no planned name, both the caption and the name are hidden, and the label's text is
    // emptied.
    const auto planned = m_state.plannedName();
    m_plannedCaption->setVisible(planned.has_value());
    m_planned->setVisible(planned.has_value());
    m_planned->setFullText(planned.value_or(QString()));
    m_numbered->setVisible(m_state.nameIsNumbered());
    m_dateNote->setVisible(m_state.needsDateConfirmation());
    m_error->setVisible(m_state.errorMessage.has_value());
    m_error->setText(m_state.errorMessage.value_or(QString()));
    // The rename button follows canRename, while the notes above explain what still blocks the
    // rename.
    m_rename->setEnabled(m_state.canRename());
}

void RenamePanel::rebuildSuggestions()
{
    // The suggestion area is emptied first. The locked, reading and unavailable sections each
    // leave at most one message, and only the ready section builds the full list.
    clear(m_suggestions);
    auto *layout = static_cast<QVBoxLayout *>(m_suggestions->layout());
    switch (m_state.section()) {
    case RenamePanelState::Section::locked:
        return;
    case RenamePanelState::Section::reading:
        layout->addWidget(wrapping(new Kit::KitLabel(QStringLiteral("Membaca konteks lokal dari screenshot…"), Kit::bodyFont(),
                                            Theme::secondary(), m_suggestions)));
        return;
    case RenamePanelState::Section::unavailable:
        layout->addWidget(wrapping(new Kit::KitLabel(QStringLiteral("Rekomendasi tidak tersedia. Ketik nama aktivitas secara manual."),
                                            Kit::bodyFont(), Theme::secondary(), m_suggestions)));
        return;
    case RenamePanelState::Section::ready:
        break;
    }
    const RecommendationResult result = *m_state.recommendations();
    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    header->addWidget(new Kit::KitLabel(QStringLiteral("Saran dari screenshot"), Kit::headlineFont(), Theme::primary(),
                                        m_suggestions));
    // Each kind of evidence in the result adds one purple chip after the heading.
    for (const ActivityEvidence kind : result.evidence)
        header->addWidget(new Kit::StatusChip(RenameCardState::evidenceLabel(kind), purple, m_suggestions));
    header->addStretch(1);
    auto *toggle = linkButton(m_state.showOCRText ? QStringLiteral("Sembunyikan teks") : QStringLiteral("Lihat teks"),
                              m_suggestions);
    // The toggle sits inside m_suggestions, which refresh clears. Flipping showOCRText therefore
    // schedules refresh instead of calling it while the click is still being handled.
    connect(toggle, &QAbstractButton::clicked, this, [this]() {
        m_state.showOCRText = !m_state.showOCRText;
        QMetaObject::invokeMethod(this, &RenamePanel::refresh, Qt::QueuedConnection);
    });
    header->addWidget(toggle);
    layout->addLayout(header);
    if (m_state.showOCRText) {
        const auto record = m_model.record(m_state.recordID());
        // When the record is gone or has no OCR text, the box shows a placeholder instead of
        // staying blank.
        const QString text = record ? record->ocrText.value_or(QString()) : QString();
        auto *box = new QPlainTextEdit(text.isEmpty() ? QStringLiteral("(tidak ada teks terbaca)") : text, m_suggestions);
        box->setReadOnly(true);
        box->setMaximumHeight(120);
        Kit::useKitScrollBars(box);
        QFont mono(QStringLiteral("DejaVu Sans Mono"));
        mono.setPixelSize(10);
        box->setFont(mono);
        layout->addWidget(box);
        auto *again = linkButton(QStringLiteral("Baca Ulang Teks"), m_suggestions);
        // Nothing is refreshed here. The panel updates through the model signals connected in the
        // constructor.
        connect(again, &QAbstractButton::clicked, this, [this]() { m_model.rereadText(m_state.recordID()); });
        layout->addWidget(again, 0, Qt::AlignLeft);
    }
    // The low-text warning is independent of the candidates and can appear above them.
    if (!result.hasSufficientText)
        layout->addWidget(tinted(QStringLiteral("Teks pada screenshot terlalu sedikit. Cari di kamus atau ketik nama aktivitas sendiri."),
                                 Kit::bodyFont(), orange, m_suggestions));
    // With candidates, a review note and one row each are added. With none but enough text, a
    // no-match note is added. With neither, only the orange warning above appears.
    if (!result.candidates.isEmpty()) {
        layout->addWidget(wrapping(new Kit::KitLabel(QStringLiteral("Tinjau relevansinya; tidak ada nama yang diterapkan otomatis."),
                                            Kit::captionFont(), Theme::secondary(), m_suggestions)));
        for (const ActivityRecommendation &candidate : result.candidates)
            layout->addWidget(candidateRow(candidate, m_suggestions));
    } else if (result.hasSufficientText) {
        layout->addWidget(wrapping(new Kit::KitLabel(QStringLiteral("Konteks belum cukup cocok. Gunakan kamus atau ketik nama sendiri."),
                                            Kit::bodyFont(), Theme::secondary(), m_suggestions)));
    }
}

void RenamePanel::rebuildDictionary()
{
    clear(m_results);
    // A query that is blank or only whitespace leaves the results empty.
    if (m_state.query.trimmed().isEmpty())
        return;
    const QList<ActivityRecommendation> found = m_state.dictionaryResults();
    if (found.isEmpty()) {
        m_results->layout()->addWidget(new Kit::KitLabel(
            QStringLiteral("Tidak ada rekomendasi yang cocok. Ketik nama aktivitas langsung."), Kit::captionFont(),
            Theme::secondary(), m_results));
        // The results holder was just cleared, so item 0 is the label added above.
        static_cast<QLabel *>(m_results->layout()->itemAt(0)->widget())->setWordWrap(true);
        return;
    }
    for (const ActivityRecommendation &candidate : found)
        m_results->layout()->addWidget(candidateRow(candidate, m_results));
}

QWidget *RenamePanel::candidateRow(const ActivityRecommendation &candidate, QWidget *parent)
{
    const bool selected = m_state.chosen && m_state.chosen->id == candidate.id;
    auto *button = new CandidateButton(selected, parent);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(8);
    // The secondary colour is resolved for the current light or dark look, because tinted takes a
    // plain QColor.
    auto *mark = tinted(selected ? QStringLiteral("◉") : QStringLiteral("○"), Kit::bodyFont(),
                        selected ? Theme::accent() : Theme::secondary().resolve(Kit::isDark(this)), button);
    row->addWidget(mark, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *title = new Kit::KitLabel(candidate.title, Kit::bodyFont(), Theme::primary(), button);
    title->setWordWrap(true);
    lines->addWidget(title);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(4);
    if (candidate.projectCategory)
        chips->addWidget(new Kit::StatusChip(*candidate.projectCategory, blue, button));
    chips->addWidget(new Kit::StatusChip(RenameCardState::sourceLabel(candidate.source),
                                         Theme::secondary().resolve(Kit::isDark(this)), button));
    if (candidate.lowConfidence)
        chips->addWidget(new Kit::StatusChip(QStringLiteral("Kecocokan rendah"), orange, button));
    // The matched line takes the spare width in the chip row and wraps inside it.
    if (const QString matched = RenamePanelState::matchedLine(candidate); !matched.isEmpty())
        chips->addWidget(wrapping(new Kit::KitLabel(matched, Kit::captionFont(), Theme::secondary(), button)), 1);
    chips->addStretch(1);
    lines->addLayout(chips);
    row->addLayout(lines, 1);
    // The labels and chips ignore the mouse, so a click anywhere on the row reaches the button.
    for (QWidget *child : button->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The candidate is captured by value, so the handler keeps its own copy.
    connect(button, &QAbstractButton::clicked, this, [this, candidate]() {
        m_state.choose(candidate);
        // The rows are rebuilt after the click has finished.
        QMetaObject::invokeMethod(this, [this]() {
            refresh();
            // refresh does not rebuild the dictionary results, so they are rebuilt here to move
            // the selection mark there too.
            rebuildDictionary();
        }, Qt::QueuedConnection);
    });
    return button;
}

void RenamePanel::askRename()
{
    // While a sheet from an earlier call is still held, a second request does nothing.
    if (m_question)
        return;
    const QString title = QStringLiteral("Konfirmasi rename satu screenshot?");
    auto *box = new Kit::QuestionSheet(title, m_state.confirmationMessage(), QStringLiteral("pencil"), this);
    // The sheet deletes itself once closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->addAnswer(QStringLiteral("Batal"), Kit::QuestionSheet::Role::reject);
    Kit::SoftButton *rename = box->addAnswer(QStringLiteral("Ganti Nama"), Kit::QuestionSheet::Role::accept);
    // Making Rename the default answer means Enter confirms the rename.
    box->setDefaultAnswer(rename);
    connect(box, &QDialog::finished, this, [this, box, rename]() {
        // Only the Rename answer performs the rename. Cancel or any other close leaves the state
        // as it was. The refresh afterwards shows the result or the error.
        if (box->chosenAnswer() == rename) {
            m_state.performRename();
            refresh();
        }
    });
    m_question = box;
    // open() returns at once, and the answer arrives through finished.
    box->open();
}

} // namespace Lumio
