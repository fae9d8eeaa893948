#pragma once

#include <memory>

#include <QPointer>

#include "Pages/Rename/RenamePanelState.h"
#include "UI/Kit/Card.h"
#include "UI/Kit/QuestionSheet.h"

class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

namespace Lumio {

class AppModel;
namespace Kit {
class ElidedLabel;
class GlassField;
class GlassSelect;
class SoftButton;
}

// The rename panel of the activity detail view: the screenshot's suggested
// names with the evidence found on it, its screen text (read again on
// request), a dictionary search, and an editor for name and project with
// the planned file name and a confirmed rename. Name and project are the
// panel's own until renamed.
class RenamePanel : public Kit::Card
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RenamePanel)

public:
    RenamePanel(AppModel &model, const ActivityRecord &record, QWidget *parent = nullptr);
    ~RenamePanel() override;

    RenamePanelState &state() { return m_state; }
    void refresh();

    Kit::GlassField *titleField() const { return m_title; }
    Kit::GlassField *queryField() const { return m_query; }
    Kit::SoftButton *renameButton() const { return m_rename; }
    QLabel *errorLabel() const { return m_error; }
    Kit::QuestionSheet *openQuestion() const { return m_question; }

private:
    void rebuildSuggestions();
    void rebuildDictionary();
    QWidget *candidateRow(const ActivityRecommendation &candidate, QWidget *parent);
    void askRename();

    AppModel &m_model;
    RenamePanelState m_state;
    QLabel *m_locked = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_suggestions = nullptr;
    QWidget *m_results = nullptr;
    Kit::GlassField *m_query = nullptr;
    Kit::GlassField *m_title = nullptr;
    QWidget *m_projectHolder = nullptr;
    Kit::GlassSelect *m_project = nullptr;
    QLabel *m_plannedCaption = nullptr;
    Kit::ElidedLabel *m_planned = nullptr;
    QLabel *m_numbered = nullptr;
    QLabel *m_dateNote = nullptr;
    QLabel *m_error = nullptr;
    Kit::SoftButton *m_rename = nullptr;
    QPointer<Kit::QuestionSheet> m_question;
};

} // namespace Lumio
