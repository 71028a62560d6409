#pragma once

#include <QWidget>
#include <cstdint>
#include <vector>

class QComboBox;
class QToolButton;
class QTextCharFormat;

namespace tessaro::richtext {
struct Document;
}

namespace tessaro::authoring::ui {

class RichTextEdit;

/// A rich-text editor with its formatting bar: bold, italic, underline, colour, font size,
/// superscript, subscript, undo, redo and a picture from a file. The editor itself carries the
/// given objectName; the bar's controls are named after it ("Re1Bold", ...).
class RichTextEditor : public QWidget {
    Q_OBJECT
public:
    /// label: shown at the start of the bar when not empty.
    RichTextEditor(const QString& name, const QString& caption, QWidget* parent = nullptr,
                   const QString& label = {});

    RichTextEdit& edit() { return *m_edit; }
    void setRichText(const std::vector<std::uint8_t>& bytes);
    richtext::Document document() const;
    void clear();
    /// The picture the "插入图片" button inserts: asks for a PNG or JPEG file.
    void insertPicture();

    /// The colours the colour button offers.
    static const std::vector<QColor>& palette();

private:
    QToolButton* addButton(const QString& key, const QString& caption, const QString& face,
                           bool checkable);
    void buildBar(QWidget* bar, const QString& label);
    void merge(const QTextCharFormat& format);
    void showFormat(const QTextCharFormat& format);
    void toggleVertical(bool superscript, bool on);

    QString m_name;
    RichTextEdit* m_edit = nullptr;
    QToolButton *m_bold = nullptr, *m_italic = nullptr, *m_underline = nullptr;
    QToolButton *m_super = nullptr, *m_sub = nullptr, *m_colour = nullptr;
    QToolButton *m_undo = nullptr, *m_redo = nullptr, *m_picture = nullptr;
    QComboBox* m_size = nullptr;
};

} // namespace tessaro::authoring::ui
