/*
 * Turns a set of table rows into one TableAnalysis and shows it in a chart, three tables and a PDF
 * report. SetRows is the way in: it detaches the views, analyses the rows, reads limits and units
 * from the settings, then hands the results to the views. The chart and the episodes model keep
 * pointers to members of the window, so they must be detached before those members are replaced or
 * destroyed. An edited limit or unit goes to the settings first, then to the map in memory, and
 * ShowFigures then refreshes what depends on it. TableChanged compares the followed table with the
 * rows analysed and enables or disables the report.
 */
#include "analysis/view/AnalysisWindow.h"

#include "analysis/report/AnalysisReport.h"
#include "analysis/report/LimitLabels.h"
#include "analysis/view/AnalysisChart.h"
#include "analysis/view/EpisodesModel.h"
#include "analysis/view/FiguresTable.h"
#include "analysis/view/ReportFieldsDialog.h"
#include "analysis/view/ShiftsTable.h"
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
#include <QScreen>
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

AnalysisWindow::AnalysisWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), rows_(std::make_shared<const TableRows>())
{
    setWindowTitle(QCoreApplication::translate("AnalysisWindow", "Анализ"));
    resize(1180, 660);
    // Each side is cut separately: with 1024 by 700 available, 1180 by 660 becomes 1024 by 660.
    if (const QScreen* screen = this->screen())
        resize(size().boundedTo(screen->availableGeometry().size()));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    chart_ = new AnalysisChart(left);
    readout_ = new QLabel(left);
    // What the read-out says never widens the window: it wraps onto more lines.
    readout_->setWordWrap(true);
    // A wrapped label still asks for the width of its longest word; Ignored drops that request
    // too.
    readout_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    readout_->setMinimumHeight(2 * readout_->fontMetrics().height() + 4);
    readout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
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
    shiftsCaption_ = Caption(QCoreApplication::translate("AnalysisWindow", "Смены"), right);
    shiftsCaption_->setWordWrap(true);
    shiftsCaption_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    shifts_ = new ShiftsTable(right);
    status_ = new QLabel(right);
    status_->setWordWrap(true);
    status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    allButton_ = new QPushButton(QCoreApplication::translate("AnalysisWindow", "Весь период"), right);
    reportButton_ = new QPushButton(QCoreApplication::translate("AnalysisWindow", "Отчёт…"), right);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(allButton_);
    buttons->addWidget(reportButton_);
    rightLayout->addWidget(Caption(QCoreApplication::translate("AnalysisWindow", "Показатели"), right));
    rightLayout->addWidget(figures_, 2);
    rightLayout->addWidget(shiftsCaption_);
    rightLayout->addWidget(shifts_, 2);
    rightLayout->addWidget(Caption(QCoreApplication::translate("AnalysisWindow", "Эпизоды превышения порогов"), right));
    rightLayout->addWidget(episodes_, 3);
    rightLayout->addLayout(buttons);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    // The tables would take all they ask for; the chart gets the larger share.
    splitter->setSizes({700, 470});
    outOfDate_ = new QWidget(this);
    outOfDate_->setAutoFillBackground(true);
    QPalette bar = outOfDate_->palette();
    bar.setColor(QPalette::Window, QColor(255, 243, 205));
    // Set together with the background, because a dark theme's light text would be unreadable on
    // the pale bar.
    bar.setColor(QPalette::WindowText, Qt::black);
    outOfDate_->setPalette(bar);
    auto* barLayout = new QHBoxLayout(outOfDate_);
    auto* barText = new QLabel(QCoreApplication::translate("AnalysisWindow",
                                                           "Таблица изменилась после анализа: показано прежнее. "
                                                           "Отчёт недоступен, пока анализ не обновлён."),
                               outOfDate_);
    barText->setWordWrap(true);
    barText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    refreshButton_ = new QPushButton(QCoreApplication::translate("AnalysisWindow", "Обновить анализ"), outOfDate_);
    barLayout->addWidget(barText, 1);
    barLayout->addWidget(refreshButton_);
    outOfDate_->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(outOfDate_);
    layout->addWidget(splitter);

    connect(chart_, &AnalysisChart::ReadoutChanged, readout_, &QLabel::setText);
    // Commands go through the guard: an exception in one is shown, not the end of the
    // program.
    connect(episodes_, &QTableView::doubleClicked, this,
            Guarded<const QModelIndex&>([this](const QModelIndex& index) { ShowEpisode(index.row()); }));
    connect(figures_, &FiguresTable::LimitEdited, this,
            Guarded<int, LimitKind, const QString&>([this](int substance, LimitKind kind, const QString& text) {
                // On refusal the cell still holds what was typed, so the stored values are put
                // back. On success EnterLimit has already refreshed the table through ShowFigures.
                if (!EnterLimit(substance, kind, text))
                    figures_->ShowLimits(limits_, units_);
            }));
    connect(figures_, &FiguresTable::UnitEdited, this,
            Guarded<int, const QString&>([this](int substance, const QString& text) {
                if (!EnterUnit(substance, text))
                    figures_->ShowLimits(limits_, units_);
            }));
    // The current row chooses the substance for the shifts table; it is -1 when no cell is
    // current, which ShowShifts takes as nothing chosen.
    connect(figures_, &QTableWidget::currentCellChanged, this,
            Guarded<int, int, int, int>([this](int row, int, int, int) { ShowShifts(row); }));
    connect(refreshButton_, &QPushButton::clicked, this, Guarded(this, &AnalysisWindow::Refresh));
    connect(allButton_, &QPushButton::clicked, chart_, Guarded(chart_, &AnalysisChart::ShowAll));
    connect(reportButton_, &QPushButton::clicked, this, Guarded(this, &AnalysisWindow::ReportClick));
}

// The child widgets are deleted by the QWidget base destructor, which runs after analysis_,
// limits_ and units_ are gone, so pointers left in the chart and the episodes model would dangle
// in between.
AnalysisWindow::~AnalysisWindow()
{
    // The chart and the tables point into the analysis: let go first.
    chart_->SetAnalysis(nullptr, nullptr);
    episodesModel_->Show(nullptr);
}

// Puts a copy of the rows in a new shared table. Its address differs from the one a row source
// returns, so a caller that wants the window to follow a table passes that table's shared pointer
// to the other overload.
void AnalysisWindow::SetRows(const TableRows& rows, const QString& source)
{
    SetRows(std::make_shared<const TableRows>(rows), source);
}

void AnalysisWindow::SetRows(std::shared_ptr<const TableRows> rows, const QString& source)
{
    // analysis_ is assigned in place below, which frees the substances and episodes the views
    // point into; nothing may read them in between.
    chart_->SetAnalysis(nullptr, nullptr);
    episodesModel_->Show(nullptr);
    shifts_->Show(nullptr, {}, {}, {});
    // A null pointer counts as an empty table, so rows_ can be dereferenced everywhere without a
    // check.
    rows_ = rows ? std::move(rows) : std::make_shared<const TableRows>();
    sourceName_ = source;
    const SettingsStore settings(SettingsFilePath());
    // Row 0 is the header, so the analysis begins at row 1; the empty filter takes the whole
    // period.
    analysis_ = AnalyseRows(*rows_, 1, {}, ShiftPlanSetting(settings));
    QStringList names;
    for (const SubstanceAnalysis& s : analysis_.substances)
        names.append(s.rows.name);
    // Limits and units are looked up by substance name, not index, so they stay with a substance
    // that has another place in the next table.
    limits_ = ReadLimits(settings, names);
    units_ = ReadUnits(settings, names);

    chart_->SetAnalysis(&analysis_, &limits_, &units_);
    figures_->Show(analysis_, limits_, units_);
    episodesModel_->Show(&analysis_);
    episodes_->resizeColumnsToContents();
    ShowShifts(analysis_.substances.empty() ? -1 : 0);
    QString status = QCoreApplication::translate("AnalysisWindow", "Веществ: %1, эпизодов: %2")
                         .arg(analysis_.substances.size())
                         .arg(analysis_.episodes.size());
    if (analysis_.skippedRows > 0)
        status += QCoreApplication::translate("AnalysisWindow", "; строк без даты или значения: %1")
                      .arg(analysis_.skippedRows);
    status_->setText(status);
    TableChanged();
}

// Compares addresses, not contents: the followed table copies shared rows before it changes them,
// so another pointer means another state of the table. rows_ keeps its share, so the old address
// cannot be reused for new rows meanwhile. Without a source the answer is true.
bool AnalysisWindow::IsCurrent() const { return !source_ || source_() == rows_; }

// Has to be called when the followed table may have changed, since the window does not poll its
// source. It works both ways: if the source returns the analysed rows again, the bar goes and the
// report button comes back.
void AnalysisWindow::TableChanged()
{
    const bool current = IsCurrent();
    outOfDate_->setVisible(!current);
    reportButton_->setEnabled(current);
}

void AnalysisWindow::Refresh()
{
    if (source_)
        SetRows(source_(), sourceName_);
}

void AnalysisWindow::ShowShifts(int index)
{
    if (index < 0 || std::size_t(index) >= analysis_.substances.size()) {
        shiftsShown_ = -1;
        shifts_->Show(nullptr, analysis_.shifts, {}, {});
        shiftsCaption_->setText(QCoreApplication::translate("AnalysisWindow", "Смены"));
        return;
    }
    shiftsShown_ = index;
    const SubstanceAnalysis& s = analysis_.substances[std::size_t(index)];
    shifts_->Show(&s, analysis_.shifts, LimitsOf(limits_, s.rows.name), UnitOf(units_, s.rows.name));
    shiftsCaption_->setText(QCoreApplication::translate("AnalysisWindow", "Смены (%1): %2")
                                .arg(ShiftPlanText(analysis_.shifts), s.rows.name));
}

// Needed after a change to limits_ or units_. The shifts table was given the values of one
// substance, so it is filled again for the one remembered in shiftsShown_.
void AnalysisWindow::ShowFigures()
{
    figures_->ShowLimits(limits_, units_);
    chart_->LimitsChanged();
    ShowShifts(shiftsShown_);
}

void AnalysisWindow::ShowEpisode(int index)
{
    if (index < 0 || std::size_t(index) >= analysis_.episodes.size())
        return;
    const Episode& e = analysis_.episodes[std::size_t(index)];
    episodes_->selectRow(index);
    // The operator may have hidden this substance; the zoom would then show a period without the
    // episode's own trace.
    chart_->SetSubstanceShown(e.substance, true);
    // An episode from 10:00 to 10:20 is shown from 9:55 to 10:25 plus kMaxHold.
    chart_->ZoomToTime(e.start - kEpisodeMargin, e.end + kMaxHold + kEpisodeMargin);
    if (!selector_)
        return;
    // These are indices into rows_. The selector answers false when its table no longer holds
    // those rows, as the same indices could then name others.
    QList<int> rows(e.rows.begin(), e.rows.end());
    if (!selector_(rows))
        status_->setText(QCoreApplication::translate("AnalysisWindow",
                                                     "Строки эпизода не выделены: таблица изменилась после анализа. "
                                                     "Выберите «Анализ» снова."));
}

// Each failed step returns before limits_ changes, so a refused write leaves the window with the
// old limit. The index is a place in analysis_.substances, which is also the row in the figures
// table; one out of range gives false without a message.
bool AnalysisWindow::EnterLimit(int substance, LimitKind kind, const QString& text)
{
    if (substance < 0 || std::size_t(substance) >= analysis_.substances.size())
        return false;
    const QString& name = analysis_.substances[std::size_t(substance)].rows.name;
    std::optional<double> limit;
    // Blank text leaves the optional empty, which removes the limit. A typed 0 is a value, not the
    // absence of one.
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
    // WriteLimits takes all three limits, so the current ones are fetched and one is replaced.
    // With 5 for 8 hours and 10 for 15 minutes, blanking the second still writes the 5.
    SubstanceLimits limits = LimitsOf(limits_, name);
    (kind == LimitKind::Twa8 ? limits.twa8 : kind == LimitKind::Stel15 ? limits.stel15 : limits.ceiling) = limit;
    SettingsStore settings(SettingsFilePath());
    QString error;
    if (!WriteLimits(settings, name, limits, &error)) {
        ShowError(error);
        return false;
    }
    // The map has an entry only while one of the three limits is set; blanking the last one erases
    // it.
    if (limits.twa8 || limits.stel15 || limits.ceiling)
        limits_[name] = limits;
    else
        limits_.erase(name);
    ShowFigures();
    return true;
}

// Follows the order of EnterLimit: units_ changes only after the settings write succeeds. The unit
// is free text kept without outer spaces, and blank text removes it.
bool AnalysisWindow::EnterUnit(int substance, const QString& text)
{
    if (substance < 0 || std::size_t(substance) >= analysis_.substances.size())
        return false;
    const QString& name = analysis_.substances[std::size_t(substance)].rows.name;
    if (const QString problem = LimitKeyProblem(name); !problem.isEmpty()) {
        ShowError(QCoreApplication::translate("AnalysisWindow", "Единицы вещества «%1» не сохранить: %2.")
                      .arg(name, problem));
        return false;
    }
    SettingsStore settings(SettingsFilePath());
    QString error;
    if (!WriteUnit(settings, name, text.trimmed(), &error)) {
        ShowError(error);
        return false;
    }
    if (text.trimmed().isEmpty())
        units_.erase(name);
    else
        units_[name] = text.trimmed();
    ShowFigures();
    return true;
}

bool AnalysisWindow::WriteReport(const QString& path, const ReportFields& fields, QString* error) const
{
    RowFilter filter;
    // Unzoomed, the filter stays empty and the present analysis is reused. Zoomed, the rows are
    // analysed again so that the figures cover the period alone: a view from second 1000 to 1600
    // gives a filter of 1000 to 1599.
    if (chart_->IsZoomed()) {
        filter.from = chart_->Shown().from;
        // The period's end is the last second it includes.
        filter.to = chart_->Shown().to - 1;
    }
    // The chart numbers substances as analysis_ does. Names are passed on, not indices, because
    // the analysis of a shorter period may number them differently.
    QStringList shown;
    for (int i = 0; i < chart_->SubstanceCount(); ++i)
        if (chart_->SubstanceShown(i))
            shown.append(analysis_.substances[std::size_t(i)].rows.name);
    // Uses the shift plan of the present analysis, not the setting, which may have changed since,
    // so the report and the window agree.
    const TableAnalysis selected =
        KeepSubstances(filter.from ? AnalyseRows(*rows_, 1, filter, analysis_.shifts) : analysis_, shown);

    const SettingsStore settings(SettingsFilePath());
    ReportRequest request;
    request.instrument = identitySource_ ? identitySource_() : InstrumentIdentity(settings);
    request.fields = fields;
    request.source = sourceName_;
    request.made = QDateTime::currentDateTime();
    request.filter = filter;
    request.limits = limits_;
    request.units = units_;
    // Hidden substances are listed too, so positions match the figures table, where the row sets
    // the colour: with A hidden out of A, B and C, B is still second.
    for (const SubstanceAnalysis& s : analysis_.substances)
        request.colorOrder.append(s.rows.name);
    return WriteAnalysisReport(selected, request, path, error);
}

void AnalysisWindow::ReportClick()
{
    // TableChanged disables the button, but this slot is public and the table may have changed
    // without that call.
    if (!IsCurrent()) {
        ShowError(QCoreApplication::translate("AnalysisWindow",
                                              "Таблица изменилась после анализа. Обновите анализ, затем "
                                              "составьте отчёт."));
        return;
    }
    QString path = AskReportFile();
    if (path.isEmpty())
        return;
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QLatin1String(".pdf");
    SettingsStore settings(SettingsFilePath());
    ReportFields fields = ReadReportFields(settings);
    if (!AskReportFields(&fields))
        return;
    QString error;
    if (!WriteReportFields(settings, fields, &error))
        ShowError(error);  // the report is still written; only the fields are not remembered
    if (!WriteReport(path, fields, &error)) {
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

// *fields supplies the dialog's starting values and is overwritten only when the operator accepts.
bool AnalysisWindow::AskReportFields(ReportFields* fields)
{
    ReportFieldsDialog dialog(*fields, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *fields = dialog.Fields();
    return true;
}

void AnalysisWindow::ShowError(const QString& message) { QMessageBox::critical(this, windowTitle(), message); }

}  // namespace analysis
