#pragma once

#include <QList>
#include <QUuid>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace Lumio {

class ActivityNameFieldState;
class AppModel;
class SuggestionList;
class SuggestionRow;
namespace Kit {
class GlassField;
}

// The activity name of one screenshot: a one-line field over the record's
// rename draft, and below it, while the field has the focus, up to three
// suggestions for what was typed. Keys reach the field's state before focus
// changes and dialog shortcuts do (Tab, Return, the arrows, Esc).
class ActivityNameField : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ActivityNameField)

public:
    ActivityNameField(AppModel &model, const QUuid &recordID, QWidget *parent = nullptr);
    ~ActivityNameField() override;

    // Shows the draft's title when it differs from the field's text (the
    // cursor and the undo history stay otherwise).
    void refresh();

    Kit::GlassField *lineEdit() const { return m_edit; }
    ActivityNameFieldState &state() const { return *m_state; }
    QList<SuggestionRow *> rows() const;
    bool isListShown() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();

    AppModel &m_model;
    QUuid m_recordID;
    ActivityNameFieldState *m_state = nullptr;
    Kit::GlassField *m_edit = nullptr;
    SuggestionList *m_list = nullptr;
};

} // namespace Lumio
