#include "RichTextEditor.h"

#include "RichTextEdit.h"
#include "richtext/Document.h"
#include "ui/Look.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace tessaro::authoring::ui {

namespace {

constexpr int kSizes[] = {9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 28, 36};

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(14, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(Qt::gray);
    painter.drawRect(0, 0, 13, 13);
    return QIcon(pixmap);
}

} // namespace

const std::vector<QColor>& RichTextEditor::palette() {
    static const std::vector<QColor> colours = {Qt::black,
                                                QColor(128, 0, 0),
                                                Qt::red,
                                                QColor(255, 128, 0),
                                                QColor(0, 128, 0),
                                                QColor(0, 128, 128),
                                                Qt::blue,
                                                QColor(0, 0, 128),
                                                QColor(128, 0, 128),
                                                Qt::magenta,
                                                QColor(128, 128, 128),
                                                QColor(255, 255, 255)};
    return colours;
}

RichTextEditor::RichTextEditor(const QString& name, const QString& caption, QWidget* parent,
                               const QString& label)
    : QWidget(parent), m_name(name) {
    setObjectName(name + "Box");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* bar = new QWidget(this);
    bar->setObjectName(name + "Bar");
    m_edit = new RichTextEdit(this);
    m_edit->setObjectName(name);
    m_edit->setAccessibleName(caption);
    buildBar(bar, label);
    layout->addWidget(bar);
    layout->addWidget(m_edit, 1);
    connect(m_edit, &QTextEdit::currentCharFormatChanged, this, &RichTextEditor::showFormat);
    connect(m_edit, &QTextEdit::undoAvailable, m_undo, &QWidget::setEnabled);
    connect(m_edit, &QTextEdit::redoAvailable, m_redo, &QWidget::setEnabled);
    m_undo->setEnabled(false);
    m_redo->setEnabled(false);
}

QToolButton* RichTextEditor::addButton(const QString& key, const QString& caption,
                                       const QString& face, bool checkable) {
    auto* button = new QToolButton(this);
    button->setObjectName(m_name + key);
    button->setText(face);
    button->setToolTip(caption);
    button->setAccessibleName(caption);
    button->setCheckable(checkable);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

void RichTextEditor::buildBar(QWidget* bar, const QString& label) {
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (!label.isEmpty()) {
        auto* caption = new QLabel(label, bar);
        caption->setObjectName(m_name + "Label");
        caption->setFont(tessaro::ui::look::songti(14, true));
        row->addWidget(caption);
        row->addSpacing(8);
    }
    m_bold = addButton("Bold", "加粗", "B", true);
    QFont bold = m_bold->font();
    bold.setBold(true);
    m_bold->setFont(bold);
    m_italic = addButton("Italic", "倾斜", "I", true);
    QFont italic = m_italic->font();
    italic.setItalic(true);
    m_italic->setFont(italic);
    m_underline = addButton("Underline", "下划线", "U", true);
    QFont underline = m_underline->font();
    underline.setUnderline(true);
    m_underline->setFont(underline);
    m_super = addButton("Superscript", "上标", "X²", true);
    m_sub = addButton("Subscript", "下标", "X₂", true);
    m_colour = addButton("Colour", "字体颜色", "A", false);
    m_colour->setPopupMode(QToolButton::InstantPopup);
    auto* colours = new QMenu(m_colour);
    for (const QColor& colour : palette()) {
        QAction* action = colours->addAction(swatch(colour), colour.name());
        connect(action, &QAction::triggered, this, [this, colour] {
            QTextCharFormat format;
            format.setForeground(colour);
            merge(format);
        });
    }
    m_colour->setMenu(colours);
    m_size = new QComboBox(this);
    m_size->setObjectName(m_name + "FontSize");
    m_size->setAccessibleName("字号");
    m_size->setToolTip("字号");
    for (int size : kSizes)
        m_size->addItem(QString::number(size), size);
    m_size->setPlaceholderText("字号");
    m_size->setCurrentIndex(-1);
    m_undo = addButton("Undo", "撤销", "↶", false);
    m_redo = addButton("Redo", "重做", "↷", false);
    m_picture = addButton("Picture", "插入图片", "图片", false);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_bold, m_italic, m_underline, m_super, m_sub, m_colour,
                                         m_size, m_undo, m_redo, m_picture})
        row->addWidget(widget);
    row->addStretch(1);

    connect(m_bold, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        merge(format);
    });
    connect(m_italic, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontItalic(on);
        merge(format);
    });
    connect(m_underline, &QToolButton::toggled, this, [this](bool on) {
        QTextCharFormat format;
        format.setFontUnderline(on);
        merge(format);
    });
    connect(m_super, &QToolButton::toggled, this, [this](bool on) { toggleVertical(true, on); });
    connect(m_sub, &QToolButton::toggled, this, [this](bool on) { toggleVertical(false, on); });
    connect(m_size, &QComboBox::activated, this, [this](int index) {
        QTextCharFormat format;
        format.setFontPointSize(m_size->itemData(index).toInt());
        merge(format);
    });
    connect(m_undo, &QToolButton::clicked, this, [this] { m_edit->undo(); });
    connect(m_redo, &QToolButton::clicked, this, [this] { m_edit->redo(); });
    connect(m_picture, &QToolButton::clicked, this, &RichTextEditor::insertPicture);
}

void RichTextEditor::toggleVertical(bool superscript, bool on) {
    QTextCharFormat format;
    format.setVerticalAlignment(!on           ? QTextCharFormat::AlignNormal
                                : superscript ? QTextCharFormat::AlignSuperScript
                                              : QTextCharFormat::AlignSubScript);
    merge(format);
}

void RichTextEditor::merge(const QTextCharFormat& format) {
    m_edit->mergeCurrentCharFormat(format);
    m_edit->setFocus();
}

void RichTextEditor::showFormat(const QTextCharFormat& format) {
    const auto quietly = [](QToolButton* button, bool on) {
        const QSignalBlocker block(button);
        button->setChecked(on);
    };
    quietly(m_bold, format.fontWeight() >= QFont::Bold);
    quietly(m_italic, format.fontItalic());
    quietly(m_underline, format.fontUnderline());
    quietly(m_super, format.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    quietly(m_sub, format.verticalAlignment() == QTextCharFormat::AlignSubScript);
    const QSignalBlocker block(m_size);
    m_size->setCurrentIndex(format.hasProperty(QTextFormat::FontPointSize)
                                ? m_size->findData(qRound(format.fontPointSize()))
                                : -1);
}

void RichTextEditor::setRichText(const std::vector<std::uint8_t>& bytes) {
    m_edit->setRichText(bytes);
}

richtext::Document RichTextEditor::document() const {
    return m_edit->richDocument();
}

void RichTextEditor::clear() {
    m_edit->clear();
}

void RichTextEditor::insertPicture() {
    QFileDialog dialog(this, "插入图片",
                       QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
                       "图片文件 (*.png *.jpg *.jpeg)");
    dialog.setObjectName("PictureDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::LookIn, "查找范围：");
    dialog.setLabelText(QFileDialog::FileName, "文件名：");
    dialog.setLabelText(QFileDialog::FileType, "文件类型：");
    dialog.setLabelText(QFileDialog::Accept, "打开");
    dialog.setLabelText(QFileDialog::Reject, "取消");
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        m_edit->insertPictureFile(dialog.selectedFiles().first());
    m_edit->setFocus();
}

} // namespace tessaro::authoring::ui
