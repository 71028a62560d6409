#pragma once

#include <QTextEdit>

namespace tessaro::richtext {
struct Document;
}

namespace tessaro::authoring::ui {

/// A rich-text editing area whose content is our rich-text model. Pasting keeps formatting and
/// pictures: RTF from word processors is read by our reader, HTML from web pages by Qt with
/// embedded (data:) pictures decoded, a bare picture is inserted as one.
class RichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextEdit(QWidget* parent = nullptr);

    /// Replaces the content with stored rich text (RTF or plain text bytes).
    void setRichText(const std::vector<std::uint8_t>& bytes);
    /// The content as our rich-text model.
    richtext::Document richDocument() const;
    /// Inserts a document at the cursor, pictures with their original bytes.
    void insertDocument(const richtext::Document& document);
    /// Inserts a PNG or JPEG file at the cursor; false when it is not a picture Qt can read.
    bool insertPictureFile(const QString& path);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    bool insertRtf(const QByteArray& rtf);
};

} // namespace tessaro::authoring::ui
