#pragma once

#include <optional>

#include <QDialog>
#include <QList>

class QHBoxLayout;

namespace Lumio::Kit {

class SoftButton;

// A question to the user in a sheet of the kit over a window: a symbol, the
// question as a title, what it means below it, and the answers as the
// kit's buttons at the trailing edge, the default answer prominent. Return
// gives the answer with the keyboard's focus, else the default answer;
// Escape or closing the window none. The texts are shown as written, wrapped
// to the sheet's width: a long title or a path without spaces takes more
// lines, never a shortened one.
class QuestionSheet : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuestionSheet)

public:
    // What an answer does: accept (the sheet ends accepted), reject (ends
    // rejected, as Escape does) or a destructive accept drawn in the
    // danger colour.
    enum class Role { accept, reject, destructive };

    QuestionSheet(const QString &title, const QString &message, const std::optional<QString> &symbol,
                  QWidget *parent = nullptr);
    ~QuestionSheet() override;

    // Answers appear left to right in the order they are added; the sheet
    // ends accepted for an accepting answer, else rejected.
    SoftButton *addAnswer(const QString &title, bool accepts);
    SoftButton *addAnswer(const QString &title, Role role);
    // The answer Return gives, drawn prominent.
    void setDefaultAnswer(SoftButton *answer);
    // The answer the user chose; none while open or after Escape.
    SoftButton *chosenAnswer() const { return m_chosen; }
    QList<SoftButton *> answers() const { return m_answers; }
    // The question and its meaning as given (the labels may break paths).
    QString title() const { return windowTitle(); }
    QString message() const { return m_message; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_message;
    QHBoxLayout *m_buttons = nullptr;
    QList<SoftButton *> m_answers;
    SoftButton *m_default = nullptr;
    SoftButton *m_chosen = nullptr;
};

} // namespace Lumio::Kit
