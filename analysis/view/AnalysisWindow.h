#pragma once
// The analysis window, beside the main window's own table and chart: each substance
// over time (AnalysisChart), the figures with the operator's units and limits, the
// chosen substance's shifts, the threshold episodes, and "Отчёт…" for the PDF report
// of what is shown.
//
// It analyses the rows it is given, shared with the main table (which copies them
// before it changes them). Given a row source, it follows that table: when the table
// no longer holds the rows analysed, a bar says so with a button that analyses the
// table again, and no report is written of the old rows. Double-clicking an episode
// zooms the chart to it and asks the row selector to select the episode's rows in the
// main table.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "analysis/Units.h"
#include "analysis/report/ReportRecord.h"
#include "analysis/report/TracePainter.h"
#include "common/TableRow.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace analysis {

class AnalysisChart;
class EpisodesModel;
class FiguresTable;
class ShiftsTable;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // Analyses rows (row 0 the header row); `source` names them in the report.
    void SetRows(const TableRows& rows, const QString& source = {});
    void SetRows(std::shared_ptr<const TableRows> rows, const QString& source = {});
    const TableRows& Rows() const { return *rows_; }
    const TableAnalysis& Result() const { return analysis_; }
    const Limits& CurrentLimits() const { return limits_; }
    const Units& CurrentUnits() const { return units_; }

    // The table the window follows: what it holds now.
    using RowSource = std::function<std::shared_ptr<const TableRows>()>;
    void SetRowSource(RowSource source) { source_ = std::move(source); }
    // Who the report says the instrument is (the instrument registry knows more than the
    // label); without a source, settings.ini's label.
    using IdentitySource = std::function<ReportIdentity()>;
    void SetIdentitySource(IdentitySource source) { identitySource_ = std::move(source); }
    // False once the followed table no longer holds the rows analysed.
    bool IsCurrent() const;

    // Selects table rows (indices into Rows()) in the table they came from; false when
    // that table no longer holds them.
    using RowSelector = std::function<bool(const QList<int>& rows)>;
    void SetRowSelector(RowSelector selector) { selector_ = std::move(selector); }

    AnalysisChart* Chart() const { return chart_; }
    FiguresTable* Figures() const { return figures_; }
    ShiftsTable* Shifts() const { return shifts_; }
    QTableView* Episodes() const { return episodes_; }
    QPushButton* ReportButton() const { return reportButton_; }
    QPushButton* RefreshButton() const { return refreshButton_; }
    QWidget* OutOfDateBar() const { return outOfDate_; }
    QLabel* Readout() const { return readout_; }
    QLabel* Status() const { return status_; }

    // What double-clicking episode `index` does.
    void ShowEpisode(int index);
    // Shows the shifts of substance `index` beside the figures.
    void ShowShifts(int index);
    // The report of what is shown: the substances shown and, when zoomed, the period on show.
    [[nodiscard]] bool WriteReport(const QString& path, const ReportFields& fields, QString* error) const;
    // Sets a limit or a unit as the operator would type it; false (with a message)
    // when the limit is not a number or settings.ini refuses the write.
    bool EnterLimit(int substance, LimitKind kind, const QString& text);
    bool EnterUnit(int substance, const QString& text);

public Q_SLOTS:
    void ReportClick();
    // The followed table may have changed: shows the bar when it no longer holds the rows.
    void TableChanged();
    // Analyses the followed table again.
    void Refresh();

protected:
    // What the window asks of the operator; tests replace these.
    virtual QString AskReportFile();
    // Shows the report dialog with *fields; false when the operator cancels.
    virtual bool AskReportFields(ReportFields* fields);
    virtual void ShowError(const QString& message);

private:
    void ShowFigures();

    std::shared_ptr<const TableRows> rows_;
    QString sourceName_;
    TableAnalysis analysis_;
    Limits limits_;
    Units units_;
    RowSelector selector_;
    RowSource source_;
    IdentitySource identitySource_;
    int shiftsShown_ = -1;

    AnalysisChart* chart_;
    QLabel* readout_;
    FiguresTable* figures_;
    QLabel* shiftsCaption_;
    ShiftsTable* shifts_;
    EpisodesModel* episodesModel_;
    QTableView* episodes_;
    QWidget* outOfDate_;
    QPushButton* refreshButton_;
    QLabel* status_;
    QPushButton* allButton_;
    QPushButton* reportButton_;
};

}  // namespace analysis
