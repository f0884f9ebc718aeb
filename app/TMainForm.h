#pragma once
// The main window: the results table, the chart, the log, progress, the Read/Stop
// command and the menus. It is also the viewer of the download, decoding and chart
// threads: they reach its controls only through calls run on this thread. When the
// threads start and which of them is still heard is the worker pipeline's business.
#include "chart/ChartViewer.h"
#include "decode/ObrViewer.h"
#include "link/PotokViewer.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class ChartView;
class EdgeAnchors;
class HistoryMenu;
class QAction;
class QCheckBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTableView;
class QWidget;
class ResultsModel;
class SearchFooter;
class WorkerPipeline;
enum class TableFileKind;
namespace analysis {
class AnalysisWindow;
}

class TMainForm : public QMainWindow, public PotokViewer, public ObrViewer, public ChartViewer {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, under their design names.
    QPushButton* Button1;  // the Read/Stop command; its caption is the idle/busy state
    QStringList Memo1;     // hidden raw archive-line buffer, one archive line a line
    QStringList Memo2;     // hidden notes of failed port purges; never shown
    QMenuBar* MainMenu1;
    QMenu* N1;         // "Файл"
    QAction* N2;       // "Сохранить"
    QAction* N3;       // "Выйти"
    QMenu* N4;         // "Параметры"
    QAction* COM1;     // "Настройки COM"
    QMenu* Cghfdrf1;   // "Справка"
    QAction* N5;       // "О программе..."
    ChartView* Chart;  // the chart; its line series is Series1
    QProgressBar* ProgressBar1;
    QLabel* Label1;           // status text beside the progress bar
    QPlainTextEdit* Console;  // the message log: lines are only ever appended
    QFileDialog* Save;        // save dialog for table files
    QAction* N6;              // "Открыть"
    QFileDialog* Open;        // open dialog for table files
    QAction* Excel1;          // "Экспорт в Excel"
    QTableView* Grid2;        // the results table
    QPushButton* Button2;     // "Поиск"
    QPushButton* Button3;     // "Сортировать"
    QFileDialog* Save2;       // save dialog for the workbook export
    QAction* N7;              // "Печать графика"
    QPrinter* PrinterSetup;   // the printer the print dialog sets up
    QCheckBox* Check1;        // hidden: smoothing of the chart
    QAction* Analysis1;       // "Анализ": the analysis window for the current table
private:
    // Running lives beside the window rather than in it: the worker threads share it.
    std::shared_ptr<std::atomic<bool>> runningFlag_ = std::make_shared<std::atomic<bool>>(false);

public:
    std::atomic<bool>& Running = *runningFlag_;  // a download or decoding pass may go on

    // The client area of the design, at 96 dots per inch.
    static constexpr QSize kDesignClientSize{1199, 589};

    ResultsModel* Table() const { return table_; }
    SearchFooter* Footer() const { return footer_; }
    HistoryMenu* History() const { return history_.get(); }  // the "История" menu
    // Appends one line to the log.
    void Log(const QString& line);
    // Whether any worker thread of this window is still running.
    bool WorkersRunning() const;

public Q_SLOTS:
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Check1Click();
    void N2Click();
    void N3Click();
    void N5Click();
    void N6Click();
    void N7Click();
    void COM1Click();
    void Excel1Click();
    void Analysis1Click();

public:
    // Colour of a cell (row, column of the table; row 0 is the header): the mark colour,
    // or invalid for the grid's own.
    QColor Grid2GetCellColor(int ARow, int ACol) const;

    // PotokViewer
    void AddArchiveLines(const QStringList& lines) override;
    void AddConsoleLine(const QString& text) override;
    void NotePurgeFailure() override;
    void ShowReceived(const QString& text) override;
    void ShowProcessing() override;
    void ResetReadButton() override;
    void StartDecoding() override;
    // ObrViewer
    QStringList TakeLines() override;
    void StepProgress(int count) override;
    void PutRows(const TableRows& rows) override;
    void ShowDone() override;
    void StartChart() override;
    // ChartViewer
    std::vector<ChartRow> TakeRows() override;
    std::shared_ptr<const TableRows> ShareRows() override;
    void AddPoints(const std::vector<ChartPoint>& points) override;
    void AddPointLists(ChartPointLists& lists) override;

protected:
    // What the commands ask the operator; tests replace these.
    virtual QString RunFileDialog(QFileDialog& dialog);
    // Whether an existing file may be replaced. Asked when Save or Export added its
    // ending to the name typed; the dialog itself asks about the name as typed.
    virtual bool ConfirmReplace(const QString& path);
    virtual bool RunPrintDialog(QPrinter& printer);
    virtual void ShowError(const QString& message);
    virtual void ShowModal(QDialog& dialog);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls of the design, area by area (TMainFormControls.cpp).
    void BuildControls();
    QWidget* BuildGrid(QWidget* client);
    void BuildCommandRow(QWidget* client);
    void BuildProgressAndLog(QWidget* client);
    void BuildDialogs();
    void BuildMenus();
    void BuildShortcuts();

    void ReadStartupSettings();
    void SetStatus(const QString& text);
    // A file dialog's choice; its folder is where the next dialog starts.
    QString ChooseFile(QFileDialog& dialog);
    // The file a save writes in the given format: the name chosen with the format's
    // ending, once the operator has agreed to replace an existing file. Empty: nothing
    // to write.
    QString ChooseSaveName(QFileDialog& dialog, TableFileKind kind);
    // A new table shows from its first row, whatever the last one showed.
    void ShowFromFirstRow();
    void StartChartPass(bool fromDownload);
    void FindInTable(bool forward);
    void CopySelection();

    ResultsModel* table_;
    SearchFooter* footer_;
    std::unique_ptr<EdgeAnchors> anchors_;
    std::unique_ptr<QPrinter> printer_;  // not a QObject: owned here
    std::unique_ptr<WorkerPipeline> pipeline_;
    bool shownOnce_ = false;
    QPointer<analysis::AnalysisWindow> analysis_;  // made on first use, kept for the window's life
    std::unique_ptr<HistoryMenu> history_;         // goes before the controls its work reports to
};

extern TMainForm* MainForm;
