#include "ConfigWindow.h"

#include "ReviewSettingsWindow.h"
#include "SwitchButton.h"
#include "store/DataModule.h"
#include "ui/ClickGuard.h"
#include "ui/DesktopLook.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/MusicControl.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <algorithm>

namespace tessaro::planning::ui {

namespace {

constexpr int kWidth = 364;
constexpr int kMusicHeight = 136;
constexpr int kTimesHeight = 206;
// The look's choices in the order of the list.
constexpr tessaro::ui::LookChoice kLooks[] = {tessaro::ui::LookChoice::Light,
                                              tessaro::ui::LookChoice::Dark,
                                              tessaro::ui::LookChoice::FollowSystem};

QLabel* label(const char* name, const QString& text, QPoint at, QWidget* parent) {
    auto* widget = new QLabel(text, parent);
    widget->setObjectName(name);
    widget->move(at);
    widget->adjustSize();
    return widget;
}

} // namespace

ConfigWindow::ConfigWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                           QWidget* parent, SettingsMode mode)
    : QDialog(parent), m_module(module), m_context(context), m_mode(mode),
      m_music([](const std::string& file,
                 bool on) { tessaro::ui::PlayMusic(QString::fromStdString(file), on); },
              context.assetFolder),
      m_times(module, context.paperKind), m_display(module) {
    setObjectName("TFrmConfig");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("系统设置");
    build();
}

void ConfigWindow::build() {
    setFont(tessaro::ui::look::songti(14));
    setStyleSheet("#TFrmConfig { background: rgb(193, 209, 227); border: 1px solid #6d8db3; }"
                  "#ScrollBox1 { background: white; border: 1px solid #8aa4c4; }"
                  "#ScrollBox1 > QWidget > QWidget { background: white; }");
    label("Label1", "背景音乐", {16, 24}, this);
    m_switch = new SwitchButton(m_context.assetFolder, this);
    m_switch->setObjectName("RxSwitch1");
    m_switch->setAccessibleName("背景音乐");
    m_switch->setGeometry(96, 18, 60, 33);
    connect(m_switch, &QAbstractButton::toggled, this, &ConfigWindow::RxSwitch1Toggled);

    label("Label5", "声音列表", {16, 60}, this);
    m_tunes = new QComboBox(this);
    m_tunes->setObjectName("FlatComboBox1");
    m_tunes->setAccessibleName("声音列表");
    QStringList tunes;
    for (const auto& tune : MusicSettings::tunes())
        tunes << QString::fromStdString(tune);
    tunes.sort();
    m_tunes->addItems(tunes);
    m_tunes->setCurrentIndex(-1);
    m_tunes->setGeometry(93, 58, 168, 22);
    connect(m_tunes, &QComboBox::currentIndexChanged, this, &ConfigWindow::FlatComboBox1Change);

    label("LookLabel", "外观", {16, 96}, this);
    m_look = new QComboBox(this);
    m_look->setObjectName("LookCombo");
    m_look->setAccessibleName("外观");
    m_look->addItems({"浅色", "深色", "跟随系统"});
    m_look->setGeometry(93, 94, 80, 22);
    connect(m_look, &QComboBox::currentIndexChanged, this, &ConfigWindow::lookChosen);
    label("SpeedLabel", "朗读速度", {186, 96}, this);
    m_speed = new QSpinBox(this);
    m_speed->setObjectName("SpeechSpeed");
    m_speed->setAccessibleName("朗读速度");
    m_speed->setRange(DisplaySettings::kSlowest, DisplaySettings::kFastest);
    m_speed->setAccessibleDescription("0 为正常速度，负数较慢，正数较快");
    m_speed->setGeometry(262, 94, 60, 22);
    connect(m_speed, &QSpinBox::valueChanged, this, &ConfigWindow::speedChosen);

    m_timesCaption = label("Label4", "答题时间设置", {8, 148}, this);
    m_list = new QScrollArea(this);
    m_list->setObjectName("ScrollBox1");
    m_list->setAccessibleName("答题时间设置");
    m_list->setGeometry(9, 172, 345, 168);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows = new QWidget;
    m_list->setWidget(m_rows);

    auto* review = new tessaro::ui::ShapeButton("复习设置", this);
    review->setObjectName("ReviewSettingsButton");
    review->setAccessibleName("复习设置");
    review->setAutoDefault(false);
    review->setGeometry(270, 56, 71, 26);
    connect(review, &QPushButton::clicked, this, [this] {
        ReviewSettingsWindow window(m_module, this);
        window.exec();
    });

    auto* close = new tessaro::ui::ShapeButton("关闭", this);
    close->setObjectName("epFocusButton3");
    close->setAccessibleName("关闭");
    close->setAutoDefault(false);
    close->setGeometry(270, 23, 71, 26);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    setFixedWidth(kWidth);
    setFixedHeight(m_mode == SettingsMode::Music ? kMusicHeight : kTimesHeight);
}

void ConfigWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
    tessaro::ui::centreOnScreen(*this);
}

void ConfigWindow::FormShow() {
    m_music.open(tessaro::ui::MusicPlaying(), tessaro::ui::MusicFile().toStdString());
    {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(m_music.switchedOn());
        const QSignalBlocker quietList(m_tunes);
        m_tunes->setCurrentIndex(
            m_music.tune() ? m_tunes->findText(QString::fromStdString(*m_music.tune())) : -1);
        const QSignalBlocker quietLook(m_look);
        const auto chosen = std::find(std::begin(kLooks), std::end(kLooks), m_display.look());
        m_look->setCurrentIndex(int(chosen - std::begin(kLooks)));
        const QSignalBlocker quietSpeed(m_speed);
        m_speed->setValue(m_display.speechRate());
    }
    if (m_mode == SettingsMode::Music) {
        setFixedHeight(kMusicHeight);
        return;
    }
    setFixedHeight(kTimesHeight);
    // The times belong to one paper kind: the one sat last, or chosen on the home menu.
    m_timesCaption->setText(QString("答题时间设置（第 %1 类模拟试卷）").arg(m_times.paperKind()));
    m_timesCaption->adjustSize();
    fillAnswerTimes();
}

void ConfigWindow::fillAnswerTimes() {
    qDeleteAll(m_rows->findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
    m_fields.clear();
    QWidget* previous = m_speed;
    // Rows as tall as the text needs, so that the last one is not cut at the list's end.
    const int pitch = std::max(20, m_rows->fontMetrics().height() + 4);
    const auto rowRect = [pitch](int b, int x, int width) {
        return QRect(x, b * pitch + 5, width, pitch - 2);
    };
    int b = 0;
    for (const auto& row : m_times.rows()) {
        auto* name = new QLabel(QString::fromStdString(row.name), m_rows);
        name->setGeometry(rowRect(b, 16, 80));
        auto* field = new QDoubleSpinBox(m_rows);
        field->setObjectName(QString("Currencyedit%1").arg(b + 1));
        field->setAccessibleName(QString::fromStdString(row.name) + " 答题时间（分钟）");
        field->setDecimals(1);
        field->setRange(AnswerTimes::kLeast, AnswerTimes::kMost);
        field->setSingleStep(0.1);
        field->setButtonSymbols(QAbstractSpinBox::NoButtons);
        field->setAlignment(Qt::AlignRight);
        field->setValue(AnswerTimes::limit(row.minutes));
        field->setProperty("tag", row.code);
        field->setGeometry(rowRect(b, 100, 40));
        auto* unit = new QLabel("分钟", m_rows);
        unit->setGeometry(rowRect(b, 150, 60));
        setTabOrder(previous, field);
        previous = field;
        m_fields.push_back(field);
        ++b;
    }
    m_rows->resize(m_list->viewport()->width(), b * pitch + 8);
    for (QWidget* child : m_rows->findChildren<QWidget*>())
        child->show();
}

void ConfigWindow::RxSwitch1Toggled(bool on) {
    m_music.setSwitch(on);
}

void ConfigWindow::FlatComboBox1Change(int index) {
    if (index < 0)
        return;
    m_music.chooseTune(m_tunes->itemText(index).toStdString());
}

void ConfigWindow::lookChosen(int index) {
    if (index < 0 || index >= int(std::size(kLooks)))
        return;
    try {
        m_display.setLook(kLooks[index]);
    } catch (const std::exception& error) {
        tessaro::ui::ShowFailure("look setting", error);
    }
}

void ConfigWindow::speedChosen(int steps) {
    try {
        m_display.setSpeechRate(steps);
    } catch (const std::exception& error) {
        tessaro::ui::ShowFailure("speech setting", error);
    }
}

void ConfigWindow::done(int result) {
    if (m_mode == SettingsMode::AnswerTimes && !m_saved) {
        m_saved = true;
        saveAnswerTimes();
    }
    QDialog::done(result);
}

void ConfigWindow::saveAnswerTimes() {
    std::vector<store::PlanSettingsStore::TypeRow> times;
    for (QDoubleSpinBox* field : m_fields) {
        field->interpretText();
        times.push_back({field->property("tag").toInt(), {}, field->value()});
    }
    if (!m_times.save(times))
        tessaro::ui::ShowMsgDlg("错误", "保存设置失败！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
}

void applyChosenLook(store::DataModule& module) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    const tessaro::ui::LookChoice choice = DisplaySettings(module).look();
    const auto desktop = choice == tessaro::ui::LookChoice::FollowSystem
                             ? tessaro::ui::desktopScheme()
                             : std::nullopt;
    tessaro::ui::look::setScheme(*app, tessaro::ui::resolveScheme(choice, desktop));
}

store::SettingsStore::Watch followChosenLook(store::DataModule& module) {
    applyChosenLook(module);
    return module.settings().watch([&module](store::Setting key, int) {
        if (key == store::Setting::LookChoice)
            applyChosenLook(module);
    });
}

void openSettings(QWidget* owner, store::DataModule& module,
                  const tessaro::ui::AppContext& context) {
    ConfigWindow window(module, context, owner, SettingsMode::Music);
    window.exec();
}

} // namespace tessaro::planning::ui
