#include "ChartWindow.h"

#include "ConfigWindow.h"
#include "DepthChartView.h"
#include "planning/ChartTable.h"
#include "store/DataModule.h"
#include "store/SyllabusStore.h"
#include "ui/Accessibility.h"
#include "ui/ClickGuard.h"
#include "ui/Look.h"
#include "ui/MessageDialog.h"
#include "ui/ShapeButton.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tessaro::planning::ui {

namespace {

constexpr int kLegendRows = 15;

QColor toQColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QChart* plainChart() {
    auto* chart = new QChart;
    // At night the axes, labels and legend take the dark look; the bars keep their colours.
    if (tessaro::ui::look::scheme() == tessaro::ui::Scheme::Dark) {
        chart->setTheme(QChart::ChartThemeDark);
        chart->setBackgroundBrush(tessaro::ui::look::fill(Qt::white));
    }
    chart->legend()->setFont(tessaro::ui::look::songti(12));
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

std::vector<DepthChartView::LegendEntry> legendOf(const std::vector<ChartPoint>& points,
                                                  bool percent) {
    std::vector<DepthChartView::LegendEntry> legend;
    for (const LegendRow& row : legendRows(points, kLegendRows, percent))
        legend.push_back({toQColor(row.colour), QString::fromStdString(row.text)});
    return legend;
}

Qt::Alignment legendAlignment(LegendPosition position) {
    switch (position) {
    case LegendPosition::Bottom:
        return Qt::AlignBottom;
    case LegendPosition::Left:
        return Qt::AlignLeft;
    case LegendPosition::Right:
        return Qt::AlignRight;
    case LegendPosition::Top:
        break;
    }
    return Qt::AlignTop;
}

QRadioButton* radio(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(caption);
    return button;
}

} // namespace

ChartWindow::ChartWindow(store::DataModule& module, const tessaro::ui::AppContext& context,
                         QWidget* parent)
    : QDialog(parent), m_module(module), m_context(context) {
    setObjectName("Tfrmchart");
    // A double-click that opened the window does not press what lies under its second click.
    tessaro::ui::ClickGuard::install(*this);
    setWindowTitle("成绩统计图");
    build();
}

void ChartWindow::build() {
    setFont(tessaro::ui::look::songti(13));
    setStyleSheet("#Tfrmchart { background: rgb(193, 209, 227); }"
                  "QGroupBox { font-weight: bold; }");
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName("Notebook1");
    buildCharts();
    m_kindGroup = buildKindGroup();
    m_legendGroup = buildLegendGroup();
    m_styleGroup = buildStyleGroup();

    auto button = [this](const char* name, const QString& caption, auto slot) {
        auto* pushButton = new tessaro::ui::ShapeButton(caption, this);
        pushButton->setObjectName(name);
        pushButton->setAccessibleName(caption);
        pushButton->setAutoDefault(false);
        connect(pushButton, &QPushButton::clicked, this, slot);
        return pushButton;
    };
    m_settings = button("epEfTrBtn1", "设置", [this] { openSettings(this, m_module, m_context); });
    m_save = button("epFocusButton3", "存为...", [this] { epFocusButton3Click(); });
    m_print = button("epFocusButton1", "打印", [this] { epFocusButton1Click(); });
    m_close = button("epFocusButton2", "关闭", [this] { close(); });
    m_dataButton = button("btnData", "数据", [this] { showData(!m_dataShown); });

    // The chart's data as a table: for screen readers, and for anyone who wants the figures.
    m_data = new QTableWidget(m_pages);
    m_data->setObjectName("DataTable");
    m_data->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_data->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_data->verticalHeader()->hide();
    m_data->setAlternatingRowColors(true);
    m_pages->addWidget(m_data);

    setTabOrder(m_settings, m_kindGroup);
    setTabOrder(m_kindGroup, m_legendGroup);
    setTabOrder(m_legendGroup, m_depth);
    setTabOrder(m_depth, m_marks);
    setTabOrder(m_marks, m_legend);
    setTabOrder(m_legend, m_dataButton);
    setTabOrder(m_dataButton, m_save);
    setTabOrder(m_save, m_print);
    setTabOrder(m_print, m_close);
}

QGroupBox* ChartWindow::buildKindGroup() {
    auto* group = new QGroupBox("统计图类型", this);
    group->setObjectName("RadioGroup1");
    group->setAccessibleName("统计图类型");
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(8, 4, 4, 4);
    m_kinds = new QButtonGroup(group);
    const char* captions[] = {"习题分布", "频度统计", "进度统计"};
    for (int item = 0; item < 3; ++item) {
        auto* button =
            radio(QString("RadioGroup1Item%1").arg(item).toLatin1(), captions[item], group);
        m_kinds->addButton(button, item);
        column->addWidget(button);
    }
    connect(m_kinds, &QButtonGroup::idClicked, this, &ChartWindow::RadioGroup1Click);
    return group;
}

QGroupBox* ChartWindow::buildLegendGroup() {
    auto* group = new QGroupBox("图例位置", this);
    group->setObjectName("RadioGroup2");
    group->setAccessibleName("图例位置");
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(8, 4, 4, 4);
    m_positions = new QButtonGroup(group);
    const char* captions[] = {"上方", "下方", "左侧", "右侧"};
    for (int item = 0; item < 4; ++item) {
        auto* button =
            radio(QString("RadioGroup2Item%1").arg(item).toLatin1(), captions[item], group);
        m_positions->addButton(button, item);
        column->addWidget(button);
    }
    connect(m_positions, &QButtonGroup::idClicked, this, [this](int item) {
        m_state.setPosition(static_cast<LegendPosition>(item));
        applyOptions(m_state.page());
    });
    return group;
}

QGroupBox* ChartWindow::buildStyleGroup() {
    auto* group = new QGroupBox("显示风格", this);
    group->setObjectName("GroupBox1");
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(8, 4, 4, 4);
    auto check = [&](const char* name, const QString& caption, void (ChartState::*set)(bool)) {
        auto* box = new QCheckBox(caption, group);
        box->setObjectName(name);
        box->setAccessibleName(caption);
        box->setChecked(true);
        column->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this, set](bool on) {
            (m_state.*set)(on);
            applyOptions(m_state.page());
            m_legendGroup->setEnabled(m_state.options().positionEnabled());
        });
        return box;
    };
    m_depth = check("CheckBox1", "立体显示", &ChartState::setDepth);
    m_marks = check("CheckBox3", "显示标签", &ChartState::setMarks);
    m_legend = check("CheckBox2", "显示图例", &ChartState::setLegend);
    return group;
}

void ChartWindow::buildCharts() {
    const char* names[] = {"DBChart1", "DBChart2", "DBChart3"};
    const QString titles[] = {"频 度 统 计 图", "习题分布统计图\n", "进度统计图"};
    const int titleSizes[] = {19, 16, 16};
    for (int page = 0; page < 3; ++page) {
        m_views[page] = new DepthChartView(plainChart(), m_pages);
        m_views[page]->setObjectName(names[page]);
        m_views[page]->setTitle(titles[page], tessaro::ui::look::songti(titleSizes[page], true),
                                tessaro::ui::look::fg(QColor(0, 0, 255)));
        m_pages->addWidget(m_views[page]);
    }
    m_views[0]->setAccessibleName("频度统计图");
    m_views[1]->setAccessibleName("习题分布统计图");
    m_views[2]->setAccessibleName("进度统计图");
    // The pictures are not operated; their figures are in the "数据" table, reached by Tab.
    for (DepthChartView* view : m_views) {
        view->setFocusPolicy(Qt::NoFocus);
        view->viewport()->setFocusPolicy(Qt::NoFocus);
        view->viewport()->setAccessibleName(view->accessibleName());
        view->setAccessibleDescription("按“数据”以表格查看图中的数字");
    }
    m_views[1]->setBackdrop(tessaro::ui::look::fill(QColor(160, 240, 240)),
                            tessaro::ui::look::fill(QColor(235, 255, 255)));
    m_totalCaption = new QLabel("习题总数:", m_views[1]);
    m_totalCaption->setObjectName("LabelTotalCaption");
    m_totalCaption->setFont(tessaro::ui::look::songti(15, true));
    m_total = new QLabel("0", m_views[1]);
    m_total->setObjectName("LabelTotal");
    tessaro::ui::nameWithValue(*m_total, "习题总数");
    m_total->setFont(tessaro::ui::look::songti(15, true));
    m_total->setStyleSheet("color: rgb(128, 0, 0);");
}

void ChartWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    try {
        FormShow();
    } catch (const std::exception& error) {
        tessaro::ui::ShowFailure("charts", error);
    }
}

void ChartWindow::FormShow() {
    applyLayout();
    m_series = chartSeries(store::SyllabusStore(m_module).chartChapters());
    m_state.choose(ChartKind::Frequency);
    fillPage(m_state.page());
    m_pages->setCurrentIndex(m_state.page());
    applyOptions(m_state.page());
    showOptions();
    tessaro::ui::centreOnScreen(*this);
}

void ChartWindow::fillPage(int page) {
    // The data are read once when the window shows; each chart is built the first time it is
    // chosen, so that a large syllabus does not delay the first one.
    if (m_filled[page])
        return;
    m_filled[page] = true;
    if (page == 0)
        fillFrequency();
    else if (page == 1)
        fillDistribution();
    else
        fillProgress();
}

void ChartWindow::fillFrequency() {
    DepthChartView::BarSeries answered{"已做题次", toQColor(kAnsweredColour), {}, {}};
    DepthChartView::BarSeries wrong{"做错题次", toQColor(kWrongColour), {}, {}};
    qreal highest = 0;
    std::vector<QString> chapters;
    for (std::size_t i = 0; i < m_series.answered.size(); ++i) {
        answered.values.push_back(static_cast<qreal>(m_series.answered[i].value));
        wrong.values.push_back(static_cast<qreal>(m_series.wrong[i].value));
        highest = std::max(highest, answered.values.back());
        chapters.push_back(QString::fromStdString(m_series.answered[i].label));
    }
    m_views[0]->setLegend({{answered.colour, answered.title}, {wrong.colour, wrong.title}});
    m_views[0]->setCategories(std::move(chapters));
    m_views[0]->setBars({answered, wrong}, "题  次", std::max<qreal>(highest * 1.1, 10));
}

void ChartWindow::fillDistribution() {
    std::vector<DepthChartView::Slice> slices;
    for (const ChartPoint& point : m_series.distribution)
        slices.push_back({QString::fromStdString(point.label), static_cast<qreal>(point.value),
                          toQColor(point.colour)});
    m_views[1]->setLegend(legendOf(m_series.distribution, false));
    m_views[1]->setPie(std::move(slices));
}

void ChartWindow::fillProgress() {
    DepthChartView::BarSeries progress{"进度", QColor(255, 0, 0), {}, {}};
    std::vector<QString> chapters;
    for (const ChartPoint& point : m_series.progress) {
        progress.values.push_back(static_cast<qreal>(point.value));
        progress.barColours.push_back(toQColor(point.colour));
        chapters.push_back(QString::fromStdString(point.label));
    }
    // Each bar has its chapter's colour: the legend names the chapters, not the series.
    m_views[2]->setLegend(legendOf(m_series.progress, true));
    m_views[2]->setBars({progress}, "进度(%)", 100);
    m_views[2]->setCategories(std::move(chapters));
}

void ChartWindow::applyLayout() {
    const bool compact = m_context.compact();
    if (compact) {
        setFixedSize(790, 472);
        m_pages->setGeometry(10, 10, 639, 447);
        m_settings->setGeometry(679, 9, 86, 26);
        m_kindGroup->setGeometry(677, 44, 105, 92);
        m_legendGroup->setGeometry(677, 140, 105, 112);
        m_styleGroup->setGeometry(677, 256, 105, 84);
        m_save->setGeometry(682, 344, 86, 26);
        m_print->setGeometry(682, 384, 86, 26);
        m_close->setGeometry(682, 424, 86, 26);
    } else {
        setFixedSize(934, 600);
        m_pages->setGeometry(10, 10, 783, 559);
        m_settings->setGeometry(823, 33, 86, 26);
        m_kindGroup->setGeometry(813, 96, 111, 110);
        m_legendGroup->setGeometry(813, 216, 111, 126);
        m_styleGroup->setGeometry(813, 352, 111, 96);
        m_save->setGeometry(818, 456, 86, 26);
        m_print->setGeometry(818, 496, 86, 26);
        m_close->setGeometry(818, 536, 86, 26);
    }
    // "数据" sits in the corner of the chart, which the title and legend leave free.
    m_dataButton->setGeometry(m_pages->x() + 6, m_pages->y() + 6, 60, 24);
    m_dataButton->raise();
}

void ChartWindow::RadioGroup1Click(int item) {
    const int left = m_state.page();
    m_state.choose(static_cast<ChartKind>(item));
    applyOptions(left);
    if (m_state.kind() == ChartKind::Distribution) {
        try {
            m_total->setText(QString::number(store::SyllabusStore(m_module).chartQuestions()));
        } catch (const std::exception& error) {
            tessaro::ui::ShowFailure("charts", error);
        }
    }
    // Shown first: a chart laid out while its page is hidden loses its axis.
    m_pages->setCurrentIndex(m_state.page());
    fillPage(m_state.page());
    applyOptions(m_state.page());
    showOptions();
    if (m_dataShown)
        showData(true);
}

void ChartWindow::showData(bool shown) {
    m_dataShown = shown;
    m_dataButton->setText(shown ? "图形" : "数据");
    m_dataButton->setAccessibleName(m_dataButton->text());
    if (!shown) {
        m_pages->setCurrentIndex(m_state.page());
        return;
    }
    const ChartTable table = chartTable(m_series, m_state.kind());
    m_data->clear();
    m_data->setColumnCount(static_cast<int>(table.columns.size()));
    m_data->setRowCount(static_cast<int>(table.rows.size()));
    QStringList captions;
    for (const std::string& column : table.columns)
        captions << QString::fromStdString(column);
    m_data->setHorizontalHeaderLabels(captions);
    for (int row = 0; row < m_data->rowCount(); ++row)
        for (int column = 0; column < m_data->columnCount(); ++column) {
            const auto& cells = table.rows[static_cast<std::size_t>(row)];
            const std::string text = column < static_cast<int>(cells.size())
                                         ? cells[static_cast<std::size_t>(column)]
                                         : std::string();
            m_data->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
        }
    m_data->resizeColumnsToContents();
    m_data->horizontalHeader()->setStretchLastSection(true);
    static const char* names[] = {"习题分布数据", "频度数据", "进度数据"};
    m_data->setAccessibleName(names[static_cast<int>(m_state.kind())]);
    m_pages->setCurrentWidget(m_data);
}

void ChartWindow::applyOptions(int page) {
    DepthChartView* view = m_views[page];
    const ChartOptions& options = m_state.options();
    view->setDepth(options.depth);
    view->setMarksShown(options.marks);
    view->setLegendShown(options.legend, legendAlignment(options.position));
    if (page == 1)
        placeTotal();
}

void ChartWindow::showOptions() {
    const ChartOptions& options = m_state.options();
    const QSignalBlocker kinds(m_kinds), positions(m_positions), depth(m_depth), marks(m_marks),
        legend(m_legend);
    m_kinds->button(static_cast<int>(m_state.kind()))->setChecked(true);
    m_positions->button(static_cast<int>(options.position))->setChecked(true);
    m_depth->setChecked(options.depth);
    m_marks->setChecked(options.marks);
    m_legend->setChecked(options.legend);
    m_legendGroup->setEnabled(options.positionEnabled());
}

void ChartWindow::placeTotal() {
    const int top = m_state.kind() == ChartKind::Distribution ? m_state.options().totalLabelTop()
                                                              : ChartOptions{}.totalLabelTop();
    m_totalCaption->adjustSize();
    m_total->adjustSize();
    const int width = m_totalCaption->width() + 8 + m_total->width();
    const int left = (m_views[1]->width() - width) / 2;
    m_totalCaption->move(left, top);
    m_total->move(left + m_totalCaption->width() + 8, top);
    m_views[1]->setPlotBottomLimit(top - 4);
}

DepthChartView* ChartWindow::currentView() const {
    return m_views[m_state.page()];
}

bool ChartWindow::savePicture(const QString& fileName) const {
    DepthChartView* view = currentView();
    QImage image(view->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view->render(&painter);
    }
    const char* format = fileName.endsWith(".png", Qt::CaseInsensitive) ? "PNG" : "BMP";
    return image.save(fileName, format);
}

void ChartWindow::epFocusButton3Click() {
    QFileDialog dialog(this, "存为...");
    dialog.setObjectName("SavePictureDialog1");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({"Bitmaps图片 (*.bmp)", "PNG图片 (*.png)"});
    dialog.setDefaultSuffix("bmp");
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains("*.png") ? "png" : "bmp");
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!savePicture(dialog.selectedFiles().first()))
        tessaro::ui::ShowMsgDlg("错误", "无法保存文件！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
}

void ChartWindow::epFocusButton1Click() {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        tessaro::ui::ShowMsgDlg("提示", "没有发现打印机！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Warning);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    bool printed = painter.begin(&printer);
    if (printed) {
        DepthChartView* view = currentView();
        view->render(&painter, printer.pageRect(QPrinter::DevicePixel), view->rect());
        printed = painter.end();
    }
    if (!printed)
        tessaro::ui::ShowMsgDlg("错误", "打印时发生错误！", tessaro::ui::MsgButtons::Ok,
                                tessaro::ui::MsgPage::Error);
}

} // namespace tessaro::planning::ui
