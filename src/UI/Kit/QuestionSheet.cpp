/*
 * Builds a fixed-width question dialog as one column: an optional accent symbol, a bold wrapping
 * title, a wrapping message hidden when empty, then a row of answers pushed to the trailing edge.
 * Answers come later through addAnswer; a click records the answer as chosen and ends the dialog
 * accepted or rejected by its role. setDefaultAnswer draws one answer prominent and focuses it,
 * and a plain Return clicks it. The height is fixed when shown, from the texts wrapped at the
 * fixed width.
 */
#include "UI/Kit/QuestionSheet.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "Theme/Palette.h"
#include "UI/Kit/KeyboardNavigation.h"
#include "UI/Kit/KitIcons.h"
#include "UI/Kit/KitLabel.h"
#include "UI/Kit/KitLook.h"
#include "UI/Kit/SoftButton.h"

namespace Lumio::Kit {

namespace {

constexpr int sheetWidth = 460;
constexpr int symbolSize = 30;

// The text with a chance to break after every path separator: a folder's
// path has no spaces and would otherwise run past the sheet's edge.
QString breakablePaths(QString text)
{
    // A zero-width space after each slash lets the line break there without changing what is
    // shown: "/usr/share/doc" may wrap after any separator.
    text.replace(u'/', QStringLiteral("/\u200B"));
    return text;
}

} // namespace

QuestionSheet::QuestionSheet(const QString &title, const QString &message, const std::optional<QString> &symbol,
                             QWidget *parent)
    : QDialog(parent), m_message(message)
{
    installKeyboardNavigation();
    setWindowTitle(title);
    // With a parent only that window is blocked; without one, the whole application.
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    setFixedWidth(sheetWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(28, 26, 28, 24);
    column->setSpacing(10);
    // The mark and its spacing appear only when a name is given and hasIcon knows it.
    if (symbol && hasIcon(*symbol)) {
        auto *mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("questionSymbol"));
        mark->setPixmap(icon(*symbol, symbolSize, Theme::accent(), devicePixelRatioF()));
        column->addWidget(mark);
        column->addSpacing(4);
    }
    QFont headingFont = title3Font();
    headingFont.setWeight(QFont::DemiBold);
    auto *heading = new KitLabel(breakablePaths(title), headingFont, Theme::primary(), this);
    heading->setObjectName(QStringLiteral("questionTitle"));
    // Plain text: a title that looks like markup is shown as written.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *detail = new KitLabel(breakablePaths(message), bodyFont(), Theme::secondary(), this);
    detail->setObjectName(QStringLiteral("questionMessage"));
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    // A hidden label takes no room in the column.
    detail->setVisible(!message.isEmpty());
    column->addWidget(detail);
    column->addSpacing(12);
    m_buttons = new QHBoxLayout;
    m_buttons->setSpacing(8);
    // The stretch first, so answers appended after it gather at the trailing edge in the order
    // added.
    m_buttons->addStretch(1);
    column->addLayout(m_buttons);
}

QuestionSheet::~QuestionSheet() = default;

SoftButton *QuestionSheet::addAnswer(const QString &title, bool accepts)
{
    return addAnswer(title, accepts ? Role::accept : Role::reject);
}

SoftButton *QuestionSheet::addAnswer(const QString &title, Role role)
{
    auto *answer = new SoftButton(title, std::nullopt, this);
    answer->setDestructive(role == Role::destructive);
    m_buttons->addWidget(answer);
    m_answers.append(answer);
    // A destructive answer accepts too; only Role::reject ends the sheet rejected.
    const bool accepts = role != Role::reject;
    connect(answer, &SoftButton::clicked, this, [this, answer, accepts]() {
        // The choice is recorded before done(), so it can be read as soon as the dialog has
        // finished.
        m_chosen = answer;
        done(accepts ? Accepted : Rejected);
    });
    return answer;
}

void QuestionSheet::setDefaultAnswer(SoftButton *answer)
{
    // The earlier default loses its prominence, so at most one answer is drawn prominent; passing
    // null leaves no default and Return goes to QDialog.
    if (m_default)
        m_default->setProminent(false);
    m_default = answer;
    if (m_default) {
        m_default->setProminent(true);
        m_default->setFocus();
    }
}

void QuestionSheet::showEvent(QShowEvent *event)
{
    // The width is fixed; the wrapped texts decide the height.
    setFixedHeight(layout()->totalHeightForWidth(width()));
    QDialog::showEvent(event);
}

void QuestionSheet::keyPressEvent(QKeyEvent *event)
{
    // Return on an answer with the keyboard's focus gives that answer (the
    // kit's rule for every sheet); elsewhere it gives the default one.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier
        && m_default) {
        // The click runs the answer's handler, which records it and ends the dialog.
        m_default->click();
        return;
    }
    // A modifier held, another key or no default: QDialog's own handling, where Escape rejects.
    QDialog::keyPressEvent(event);
}

} // namespace Lumio::Kit
