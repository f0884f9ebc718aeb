#pragma once
// The main window: the results table, the chart, the log, progress, the Read/Stop
// command and the menus. It is also the viewer of the download, decoding and chart
// threads: they reach its controls only through calls run on this thread.
#include "chart/ChartViewer.h"
#include "common/RunGate.h"
#include "decode/ObrViewer.h"
#include "link/PotokViewer.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <atomic>
#include <memory>
#include <vector>

class ChartView;
class DownloadViewer;
class EdgeAnchors;
class QAction;
class QCheckBox;
class QFileDialog;
class QLabel;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPrintDialog;
class QPrinter;
class QProgressBar;
class QPushButton;
class QTableView;
class QThread;
class ResultsModel;
class SearchFooter;
class SyncChannel;

class TMainForm : public QMainWindow, public PotokViewer, public ObrViewer, public ChartViewer {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Controls, under their design names.
    QPushButton* Button1;     // the Read/Stop command; its caption is the idle/busy state
    QStringList Memo1;        // hidden raw archive-line buffer, one archive line a line
    QStringList Memo2;        // hidden notes of failed port purges; never shown
    QMenuBar* MainMenu1;
    QMenu* N1;                // "Файл"
    QAction* N2;              // "Сохранить"
    QAction* N3;              // "Выйти"
    QMenu* N4;                // "Параметры"
    QAction* COM1;            // "Настройки COM"
    QMenu* Cghfdrf1;          // "Справка"
    QAction* N5;              // "О программе..."
    ChartView* Chart;         // the chart; its line series is Series1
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
private:
    // Running lives beside the window rather than in it: the worker threads share it.
    std::shared_ptr<std::atomic<bool>> runningFlag_ = std::make_shared<std::atomic<bool>>(false);

public:
    std::atomic<bool>& Running = *runningFlag_;  // a download or decoding pass may go on

    ResultsModel* Table() const { return table_; }
    SearchFooter* Footer() const { return footer_; }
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
    virtual bool RunPrintDialog(QPrinter& printer);
    virtual void ShowError(const QString& message);
    virtual void ShowModal(QDialog& dialog);

    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void ReadStartupSettings();
    void StartDownloadThread();
    void Adopt(QThread* worker);
    void ShutdownWorkers();
    void FindInTable(bool forward);

    ResultsModel* table_;
    SearchFooter* footer_;
    std::unique_ptr<EdgeAnchors> anchors_;
    std::shared_ptr<SyncChannel> sync_;
    std::unique_ptr<QPrinter> printer_;  // not a QObject: owned here
    StopToken downloadStop_;       // the stop token of the latest download
    QPointer<QThread> download_;   // the latest download thread, while it runs
    int downloadGeneration_ = 0;   // counts Read commands
    // One per download; kept for the window's life (a few bytes each) since nothing
    // tells when a download's last worker has let go of it.
    std::vector<std::unique_ptr<DownloadViewer>> downloadViewers_;
    QList<QPointer<QThread>> workers_;
    bool shutDown_ = false;
    bool shownOnce_ = false;
};

extern TMainForm* MainForm;
