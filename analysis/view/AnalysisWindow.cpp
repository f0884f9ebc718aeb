#include "analysis/view/AnalysisWindow.h"

#include "analysis/report/AnalysisReport.h"
#include "analysis/view/AnalysisChart.h"
#include "analysis/view/EpisodesModel.h"
#include "analysis/view/FiguresTable.h"
#include "common/DecimalNumber.h"
#include "common/view/GuardedApplication.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace analysis {

namespace {

constexpr Seconds kEpisodeMargin = 5 * kMinute;

QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

AnalysisWindow::AnalysisWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QCoreApplication::translate("AnalysisWindow", "Анализ"));
    resize(1180, 660);

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new AnalysisChart(left);
    readout_ = new QLabel(left);
    readout_->setMinimumHeight(readout_->fontMetrics().height() + 4);
    readout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    leftLayout->addWidget(chart_, 1);
    leftLayout->addWidget(readout_);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    figures_ = new FiguresTable(right);
    episodesModel_ = new EpisodesModel(this);
    episodes_ = new QTableView(right);
    episodes_->setModel(episodesModel_);
    episodes_->setSelectionBehavior(QAbstractItemView::SelectRows);
    episodes_->setSelectionMode(QAbstractItemView::SingleSelection);
    episodes_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    episodes_->verticalHeader()->hide();
    episodes_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    episodes_->verticalHeader()->setDefaultSectionSize(20);
    episodes_->setWordWrap(false);
    episodes_->setToolTip(QCoreApplication::translate(
        "AnalysisWindow", "Двойной щелчок: показать эпизод на графике и выделить его строки в таблице"));
    status_ = new QLabel(right);
    status_->setWordWrap(true);
    allButton_ = new QPushButton(QCoreApplication::translate("AnalysisWindow", "Весь период"), right);
    reportButton_ = new QPushButton(QCoreApplication::translate("AnalysisWindow", "Отчёт…"), right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(allButton_);
    buttons->addWidget(reportButton_);
    rightLayout->addWidget(Caption(QCoreApplication::translate("AnalysisWindow", "Показатели"), right));
    rightLayout->addWidget(figures_, 2);
    rightLayout->addWidget(Caption(QCoreApplication::translate("AnalysisWindow", "Эпизоды превышения порогов"), right));
    rightLayout->addWidget(episodes_, 3);
    rightLayout->addLayout(buttons);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The tables would take all they ask for; the chart gets the larger share.
    splitter->setSizes({700, 470});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(splitter);

    connect(chart_, &AnalysisChart::ReadoutChanged, readout_, &QLabel::setText);
    // Commands go through the guard: an exception in one is shown, not the end of the
    // program.
    connect(episodes_, &QTableView::doubleClicked, this,
            Guarded<const QModelIndex&>([this](const QModelIndex& index) { ShowEpisode(index.row()); }));
    connect(figures_, &FiguresTable::LimitEdited, this,
            Guarded<int, const QString&>([this](int substance, const QString& text) {
                if (!EnterLimit(substance, text))
                    figures_->ShowLimits(limits_);
            }));
    connect(allButton_, &QPushButton::clicked, chart_, Guarded(chart_, &AnalysisChart::ShowAll));
    connect(reportButton_, &QPushButton::clicked, this, Guarded(this, &AnalysisWindow::ReportClick));
}

AnalysisWindow::~AnalysisWindow()
{
    // The chart and the tables point into the analysis: let go first.
    chart_->SetAnalysis(nullptr, nullptr);
    episodesModel_->Show(nullptr);
}

void AnalysisWindow::SetRows(const TableRows& rows, const QString& source)
{
    chart_->SetAnalysis(nullptr, nullptr);
    episodesModel_->Show(nullptr);
    rows_ = rows;
    source_ = source;
    const SettingsStore settings(SettingsFilePath());
    analysis_ = AnalyseRows(rows_, 1, {}, ShiftPlanSetting(settings));
    limits_ = ReadLimits(settings, analysis_.SubstanceNames());

    chart_->SetAnalysis(&analysis_, &limits_);
    figures_->Show(analysis_, limits_);
    episodesModel_->Show(&analysis_);
    episodes_->resizeColumnsToContents();
    QString status = QCoreApplication::translate("AnalysisWindow", "Веществ: %1, эпизодов: %2")
                         .arg(analysis_.substances.size())
                         .arg(analysis_.episodes.size());
    if (analysis_.skippedRows > 0)
        status += QCoreApplication::translate("AnalysisWindow", "; строк без даты или значения: %1")
                      .arg(analysis_.skippedRows);
    status_->setText(status);
}

void AnalysisWindow::ShowEpisode(int index)
{
    if (index < 0 || std::size_t(index) >= analysis_.episodes.size())
        return;
    const Episode& e = analysis_.episodes[std::size_t(index)];
    episodes_->selectRow(index);
    chart_->SetSubstanceShown(e.substance, true);
    chart_->ZoomToTime(e.start - kEpisodeMargin, e.end + kMaxHold + kEpisodeMargin);
    if (!selector_)
        return;
    QList<int> rows(e.rows.begin(), e.rows.end());
    if (!selector_(rows))
        status_->setText(QCoreApplication::translate("AnalysisWindow",
                                                     "Строки эпизода не выделены: таблица изменилась после анализа. "
                                                     "Выберите «Анализ» снова."));
}

bool AnalysisWindow::EnterLimit(int substance, const QString& text)
{
    if (substance < 0 || std::size_t(substance) >= analysis_.substances.size())
        return false;
    const QString& name = analysis_.substances[std::size_t(substance)].rows.name;
    std::optional<double> limit;
    if (!text.trimmed().isEmpty()) {
        limit = ReadDecimalNumber(text);
        if (!limit) {
            ShowError(QCoreApplication::translate("AnalysisWindow", "Предел «%1» не число.").arg(text));
            return false;
        }
    }
    if (const QString problem = LimitKeyProblem(name); !problem.isEmpty()) {
        ShowError(
            QCoreApplication::translate("AnalysisWindow", "Предел вещества «%1» не сохранить: %2.").arg(name, problem));
        return false;
    }
    SettingsStore settings(SettingsFilePath());
    QString error;
    SubstanceLimits limits = LimitsOf(limits_, name);
    limits.twa8 = limit;
    if (!WriteLimits(settings, name, limits, &error)) {
        ShowError(error);
        return false;
    }
    if (!limits.Empty())
        limits_[name] = limits;
    else
        limits_.erase(name);
    figures_->ShowLimits(limits_);
    chart_->LimitsChanged();
    return true;
}

bool AnalysisWindow::WriteReport(const QString& path, QString* error) const
{
    RowFilter filter;
    if (chart_->IsZoomed()) {
        filter.from = chart_->Shown().from;
        filter.to = chart_->Shown().to;
    }
    QStringList shown;
    for (int i = 0; i < chart_->SubstanceCount(); ++i)
        if (chart_->SubstanceShown(i))
            shown.append(analysis_.substances[std::size_t(i)].rows.name);
    const TableAnalysis selected = KeepSubstances(filter.from ? AnalyseRows(rows_, 1, filter, analysis_.shifts) : analysis_, shown);

    ReportRequest request;
    request.instrument = SettingsStore(SettingsFilePath())
                             .ReadString(QStringLiteral("type"), QStringLiteral("ulo"),
                                         QCoreApplication::translate("AnalysisWindow", "Неизвестно"));
    request.source = source_;
    request.made = QDateTime::currentDateTime();
    request.filter = filter;
    request.limits = limits_;
    for (const SubstanceAnalysis& s : analysis_.substances)
        request.colorOrder.append(s.rows.name);
    return WriteAnalysisReport(selected, request, path, error);
}

void AnalysisWindow::ReportClick()
{
    QString path = AskReportFile();
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    QString error;
    if (!WriteReport(path, &error)) {
        ShowError(error);
        return;
    }
    status_->setText(QCoreApplication::translate("AnalysisWindow", "Отчёт сохранён: %1").arg(path));
}

QString AnalysisWindow::AskReportFile()
{
    return QFileDialog::getSaveFileName(this, QCoreApplication::translate("AnalysisWindow", "Отчёт"), QString(),
                                        QStringLiteral("PDF (*.pdf)"));
}

void AnalysisWindow::ShowError(const QString& message) { QMessageBox::critical(this, windowTitle(), message); }

}  // namespace analysis
