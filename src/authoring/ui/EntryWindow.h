#pragma once

#include "ui/AppContext.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;

namespace tessaro::store {
class DataModule;
}
namespace tessaro::authoring {
class QuestionEntry;
}

namespace tessaro::authoring::ui {

class QuestionFields;
class RichTextEditor;

/// TFrmInPut: the learner writes questions of their own into one chapter, one after the other.
class EntryWindow : public QDialog {
    Q_OBJECT
public:
    EntryWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                const std::string& chapterCode, QWidget* parent = nullptr);

    /// Lb_cap: "试题录入 [" + chapter name + "]".
    void setCaption(const QString& chapterName);
    ~EntryWindow() override;
    int SavedCount() const;
    QuestionEntry& entry() { return *m_entry; }

    /// Opens the settings window in its music mode; the program sets it once it has one.
    static void setSettingsOpener(std::function<void(QWidget&)> opener);

    /// Esc, "关闭" and the close button ask first when the question on the form is not saved.
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build();
    void applyLayout();
    void showForm();
    bool unsaved() const;
    void setUnchanged();
    void SpeedButton4Click();
    void SpeedButton3Click();
    void SpeedButton2Click();
    void SpeedButton1Click();

    store::DataModule& m_module;
    const tessaro::ui::AppContext& m_context;
    std::unique_ptr<QuestionEntry> m_entry;
    QLabel* m_caption = nullptr;
    QLabel* m_savedNote = nullptr;
    RichTextEditor *m_content = nullptr, *m_explanation = nullptr;
    QuestionFields* m_fields = nullptr;
};

} // namespace tessaro::authoring::ui
