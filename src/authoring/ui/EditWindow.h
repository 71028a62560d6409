#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <memory>

namespace tessaro::store {
class DataModule;
}
namespace tessaro::authoring {
class QuestionEdit;
}

namespace tessaro::authoring::ui {

class QuestionFields;
class RichTextEditor;

/// TfrmTedit ("试题修改"): corrects the question the practice window shows, named by its id.
class EditWindow : public QDialog {
    Q_OBJECT
public:
    EditWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
               const std::string& questionId, QWidget* parent = nullptr);
    ~EditWindow() override;

    /// Reads the question; false when it is not in the bank.
    bool load();
    /// Whether a save went through before the window closed.
    bool saved() const { return m_saved; }
    QuestionEdit& edit() { return *m_edit; }
    /// Esc, "取消" and the close button ask first when something was changed and not saved.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void applyLayout();
    void showForm();
    void SpeedButton4Click();
    void SpeedButton2Click();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    std::unique_ptr<QuestionEdit> m_edit;
    RichTextEditor *m_stem = nullptr, *m_content = nullptr, *m_explanation = nullptr;
    QuestionFields* m_fields = nullptr;
    bool m_saved = false;
};

} // namespace tessaro::authoring::ui
