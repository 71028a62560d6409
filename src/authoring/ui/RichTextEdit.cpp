#include "RichTextEdit.h"

#include "richtext/Document.h"
#include "richtext/DocumentBuilder.h"
#include "richtext/RtfReader.h"
#include "richtext/qt/TextDocumentBridge.h"
#include "ui/Look.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QUrl>

namespace tessaro::authoring::ui {

namespace {

const QStringList kRtfTypes = {"text/rtf", "application/rtf", "text/richtext",
                               "application/x-qt-windows-mime;value=\"Rich Text Format\""};

richtext::Picture::Format pictureFormatOf(const QByteArray& bytes) {
    if (bytes.startsWith("\x89PNG"))
        return richtext::Picture::Format::Png;
    if (bytes.startsWith("\xFF\xD8"))
        return richtext::Picture::Format::Jpeg;
    return richtext::Picture::Format::Unknown;
}

richtext::Document pictureDocument(const QByteArray& bytes, const QImage& image) {
    richtext::Picture picture;
    picture.format = pictureFormatOf(bytes);
    picture.data.assign(bytes.begin(), bytes.end());
    picture.sourceWidth = image.width();
    picture.sourceHeight = image.height();
    picture.widthTwips = image.width() * 15;
    picture.heightTwips = image.height() * 15;
    richtext::DocumentBuilder builder;
    builder.picture(std::move(picture));
    return builder.build();
}

QByteArray pngOf(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent) : QTextEdit(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(true);
    document()->setDefaultFont(tessaro::ui::look::songti(16));
}

void RichTextEdit::setRichText(const std::vector<std::uint8_t>& bytes) {
    richtext::fillTextDocument(
        *document(),
        richtext::readRtf(std::span<const std::uint8_t>(bytes.data(), bytes.size())).document);
    document()->clearUndoRedoStacks();
    document()->setModified(false);
}

richtext::Document RichTextEdit::richDocument() const {
    return richtext::fromTextDocument(*document());
}

void RichTextEdit::insertDocument(const richtext::Document& inserted) {
    QTextDocument scratch;
    richtext::fillTextDocument(scratch, inserted);
    // Pictures live as resources of the document that shows them: carry them over.
    for (QTextBlock block = scratch.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            document()->addResource(QTextDocument::ImageResource, name,
                                    scratch.resource(QTextDocument::ImageResource, name));
        }
    textCursor().insertFragment(QTextDocumentFragment(&scratch));
    ensureCursorVisible();
}

bool RichTextEdit::insertPictureFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    const QImage image = QImage::fromData(bytes);
    if (image.isNull() || pictureFormatOf(bytes) == richtext::Picture::Format::Unknown)
        return false;
    insertDocument(pictureDocument(bytes, image));
    return true;
}

bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    for (const QString& type : kRtfTypes)
        if (source->hasFormat(type))
            return true;
    return QTextEdit::canInsertFromMimeData(source);
}

void RichTextEdit::insertFromMimeData(const QMimeData* source) {
    for (const QString& type : kRtfTypes)
        if (source->hasFormat(type) && insertRtf(source->data(type)))
            return;
    if (source->hasHtml()) {
        textCursor().insertFragment(QTextDocumentFragment::fromHtml(source->html(), document()));
        return;
    }
    if (source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        if (!image.isNull()) {
            insertDocument(pictureDocument(pngOf(image), image));
            return;
        }
    }
    if (source->hasText())
        textCursor().insertText(source->text());
}

bool RichTextEdit::insertRtf(const QByteArray& rtf) {
    const auto read = richtext::readRtf(std::string_view(rtf.constData(), rtf.size()));
    if (!read.isRtf)
        return false;
    insertDocument(read.document);
    return true;
}

QVariant RichTextEdit::loadResource(int type, const QUrl& name) {
    // Pictures pasted from web pages often come inline as data: URLs.
    if (type == QTextDocument::ImageResource && name.scheme() == "data") {
        const QString text = name.toString(QUrl::FullyEncoded);
        const qsizetype comma = text.indexOf(',');
        if (comma > 0 && text.left(comma).endsWith(";base64")) {
            const QImage image = QImage::fromData(QByteArray::fromBase64(
                QByteArray::fromPercentEncoding(text.mid(comma + 1).toLatin1())));
            if (!image.isNull())
                return image;
        }
    }
    if (type == QTextDocument::ImageResource && name.isLocalFile()) {
        const QImage image(name.toLocalFile());
        if (!image.isNull())
            return image;
    }
    return QTextEdit::loadResource(type, name);
}

} // namespace tessaro::authoring::ui
