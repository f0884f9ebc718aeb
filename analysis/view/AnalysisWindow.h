#pragma once
// The analysis window, beside the main window's own table and chart: each substance
// over time (AnalysisChart), the figures with the operator's limits, the threshold
// episodes, and "Отчёт…" for the PDF report of what is shown.
//
// It analyses a copy of the rows it is given; the main window gives it the current
// table each time "Анализ" is chosen. Double-clicking an episode zooms the chart to
// it and asks the row selector to select the episode's rows in the main table.
#include "analysis/Analysis.h"
#include "analysis/Limits.h"
#include "common/TableRow.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;

namespace analysis {

class AnalysisChart;
class EpisodesModel;
class FiguresTable;

class AnalysisWindow : public QWidget {
    Q_OBJECT
public:
    explicit AnalysisWindow(QWidget* parent = nullptr);
    ~AnalysisWindow() override;

    // Analyses rows (row 0 the header row); `source` names them in the report.
    void SetRows(const TableRows& rows, const QString& source = {});
    const TableRows& Rows() const { return rows_; }
    const TableAnalysis& Result() const { return analysis_; }
    const Limits& CurrentLimits() const { return limits_; }

    // Selects table rows (indices into Rows()) in the table they came from; false when
    // that table no longer holds them.
    using RowSelector = std::function<bool(const QList<int>& rows)>;
    void SetRowSelector(RowSelector selector) { selector_ = std::move(selector); }

    AnalysisChart* Chart() const { return chart_; }
    FiguresTable* Figures() const { return figures_; }
    QTableView* Episodes() const { return episodes_; }
    QPushButton* ReportButton() const { return reportButton_; }
    QLabel* Readout() const { return readout_; }
    QLabel* Status() const { return status_; }

    // What double-clicking episode `index` does.
    void ShowEpisode(int index);
    // The report of what is shown: the substances shown and, when zoomed, the period on show.
    [[nodiscard]] bool WriteReport(const QString& path, QString* error) const;
    // Sets a limit as the operator would type it; false (with a message) when it is
    // not a number or settings.ini refuses the write.
    bool EnterLimit(int substance, const QString& text);

public Q_SLOTS:
    void ReportClick();

protected:
    // What the window asks of the operator; tests replace these.
    virtual QString AskReportFile();
    virtual void ShowError(const QString& message);

private:
    TableRows rows_;
    QString source_;
    TableAnalysis analysis_;
    Limits limits_;
    RowSelector selector_;

    AnalysisChart* chart_;
    QLabel* readout_;
    FiguresTable* figures_;
    EpisodesModel* episodesModel_;
    QTableView* episodes_;
    QLabel* status_;
    QPushButton* allButton_;
    QPushButton* reportButton_;
};

}  // namespace analysis
