/*
 * Runs the main window and hands data from one stage to the next. Button1Click starts a download
 * whose lines collect in Memo1; a decoding pass takes those lines and puts records into table_,
 * and a chart pass takes rows from there and adds points to Chart. The pipeline drives these
 * passes and calls back into the form for their input and for what they show. Sorting and opening
 * a file change the same table, so both tell the pipeline that it was replaced and then start a
 * chart pass of their own.
 */
#include "app/TMainForm.h"

#include "analysis/view/AnalysisWindow.h"
#include "analysis/view/RowSelection.h"
#include "app/CellColor.h"
#include "app/CellCopy.h"
#include "app/DialogFolder.h"
#include "app/EdgeAnchors.h"
#include "app/HistoryMenu.h"
#include "app/RegisteredIdentity.h"
#include "app/ResultsModel.h"
#include "app/SearchFooter.h"
#include "app/TForm2.h"
#include "app/TableSearch.h"
#include "app/WorkerPipeline.h"
#include "chart/view/ChartPrint.h"
#include "chart/view/ChartView.h"
#include "decode/RecordSpan.h"
#include "decode/RowSort.h"
#include "link/DownloadMessages.h"
#include "link/QtSerialPort.h"
#include "link/potok.h"
#include "settings/ComNames.h"
#include "settings/DownloadSettings.h"
#include "settings/PortProbe.h"
#include "settings/SettingsStore.h"
#include "settings/dialog/TForm1.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFormats.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>

TMainForm* MainForm = nullptr;

namespace {
// Button1's captions are also its idle/busy state; the language is fixed at start-up,
// so comparing with the translated text is sound.
QString ReadCaption() { return TMainForm::tr("Чтение"); }
QString StopCaption() { return TMainForm::tr("Стоп"); }

// Whether any row below the header holds a text: a table of records, not the blank one.
bool HasRecords(const TableRows& rows)
{
    // The start is capped at the table's size: with no rows it equals the end and the answer is
    // false, where a plain begin() + 1 would step past the end. A row counts as soon as one of its
    // first three cells holds a text.
    return std::any_of(rows.begin() + std::min<std::size_t>(1, rows.size()), rows.end(),
                       [](const TableRow& row) { return !row[0].isEmpty() || !row[1].isEmpty() || !row[2].isEmpty(); });
}
}  // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent)
{
    // The order matters: the pipeline and the history menu are given this form, so its controls
    // come first, and the start-up settings come last because they write to the log and clear the
    // chart.
    BuildControls();
    BuildMenus();
    BuildShortcuts();
    pipeline_ = std::make_unique<WorkerPipeline>(this, runningFlag_, *this, *this, *this);
    history_ = std::make_unique<HistoryMenu>(*this);
    ReadStartupSettings();
}

// The body runs before the members are destroyed, so the workers are stopped while the form they
// call back into is still whole. After a normal close this is a second Shutdown, following the one
// in closeEvent.
TMainForm::~TMainForm() { pipeline_->Shutdown(); }

void TMainForm::ReadStartupSettings()
{
    SettingsStore settings(SettingsFilePath());
    const PortSettingTexts port = ReadPortSettingTexts(SettingsFilePath());
    Chart->Clear();
    Log(tr("Программа загружена..."));
    Log(tr("Выбран порт ") + port.portName);
    Log(tr("Скорость ") + port.baud);
    setWindowTitle(tr("Сервисное ПО ")
                   + settings.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), tr("Неизвестно")));
}

void TMainForm::Log(const QString& line) { Console->appendPlainText(line); }

bool TMainForm::WorkersRunning() const { return pipeline_->WorkersRunning(); }

void TMainForm::SetStatus(const QString& text)
{
    Label1->setText(text);
    Label1->adjustSize();
}

void TMainForm::showEvent(QShowEvent* event)
{
    // Only the first show sizes and centres the window; later ones keep the size and place the
    // operator gave it.
    if (!shownOnce_) {
        shownOnce_ = true;
        // The design gives the client area; the menu bar's height is known only now.
        layout()->activate();
        // height() less the central widget's height is what the menu bar and other surroundings
        // take. If the window is 500 high and its central widget 478, the extra is 22, and the new
        // height is the design's plus 22.
        resize(kDesignClientSize.width(), height() + kDesignClientSize.height() - centralWidget()->height());
        if (const QScreen* screen = this->screen()) {
            // The frame rectangle includes the title bar and borders, and move() places the
            // frame's corner, so the whole window is centred and not just its client area.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The resize is only observed here: the anchored controls are laid out for the new size and
    // the event then goes on as usual.
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        anchors_->Apply(centralWidget()->size());
    // Returning true keeps the key from the grid, whose own handling would copy just the current
    // cell over the selection placed on the clipboard.
    if (watched == Grid2 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // The workers are stopped before the close is accepted, so they no longer run when the window
    // goes.
    pipeline_->Shutdown();
    event->accept();
}

// ---- The Read/Stop command ----

void TMainForm::Button1Click()
{
    const QString caption = Button1->text();
    // The caption decides between stopping and starting. It goes back to the read caption at once,
    // without waiting for the download to end, so the next click is already a new start.
    if (caption == StopCaption()) {
        Button1->setText(ReadCaption());
        Log(messages::Text(messages::kStoppedByUser));
        Running = false;
        pipeline_->StopDownload();
        return;
    }
    if (caption != ReadCaption())
        return;
    // Leaves the header row and one record row. That row may have survived from the former table
    // with its texts, so its three cells are blanked as well.
    table_->SetRowCount(2);
    for (int c = 0; c < 3; ++c)
        table_->SetCell(c, 1, QString());
    ShowFromFirstRow();
    footer_->ClearHighlight();
    // Decoding and the history both take their lines from Memo1; lines left from the previous
    // download would be mixed with the new ones.
    Memo1.clear();
    Button1->setText(StopCaption());
    Chart->Clear();
    Log(messages::Text(messages::kStarted));
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(256);
    Running = true;
    // The port and its settings saved last, read afresh for every download.
    const DownloadSettings port = ReadDownloadSettings();
    // Kept for ShowDone, which enters the download into the history under the port and speed it
    // was started with, even if the saved settings change meanwhile.
    download_ = port;
    // The settings are captured by value because the new download may have to wait for a stopped
    // one to give up the port, and its potok may then be made after this method has returned. A
    // result of true means such a wait, and the operator is told of it.
    const bool waits =
        pipeline_->StartDownload([port](PotokViewer& viewer, std::shared_ptr<SyncChannel> sync, RunGate gate) {
            auto* download =
                new potok(viewer, std::move(sync), std::move(gate),
                          std::make_shared<QtPortOpener>(port.portName, DevicePathForPortName(port.portName), port.baud,
                                                         ModemLines{port.dtr, port.rts}, SystemPortsPresent),
                          port.retries);
            download->TraceTo(port.trace);
            return download;
        });
    if (waits)
        Log(tr("Порт ещё занят остановленным считыванием: оно ждёт ответа прибора (не дольше 27 с), "
               "новое начнётся сразу после него."));
}

// ---- What the download thread shows ----

void TMainForm::AddArchiveLines(const QStringList& lines) { Memo1 += lines; }

void TMainForm::AddConsoleLine(const QString& text) { Log(text); }

void TMainForm::NotePurgeFailure() { Memo2.append(messages::Text(messages::kPurgeFailed)); }

void TMainForm::ShowReceived(const QString& text)
{
    // One step for each text received. A QProgressBar ignores values above its maximum, so with
    // 256 set at the start, a 257th text leaves the bar full and changes only the status.
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    SetStatus(text);
}

void TMainForm::ShowProcessing()
{
    // From here the bar measures decoding: it starts again from zero with the number of archive
    // lines as its maximum, and StepProgress moves it on.
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(static_cast<int>(Memo1.size()));
    SetStatus(tr("Обработка"));
}

void TMainForm::ResetReadButton() { Button1->setText(ReadCaption()); }

void TMainForm::StartDecoding() { pipeline_->StartDecoding(); }

// ---- What the decoding pass shows ----

QStringList TMainForm::TakeLines() { return Memo1; }

void TMainForm::StepProgress(int count) { ProgressBar1->setValue(ProgressBar1->value() + count); }

void TMainForm::PutRows(const TableRows& rows) { table_->PutRows(rows); }

void TMainForm::ShowDone()
{
    SetStatus(tr("Выполнено!"));
    // The span is taken from the table itself, not from the view, which may not yet have been told
    // of the last rows.
    Log(RecordSpanText(SpanOfRecords(table_->Rows())));
    // Only a download decoded to its end comes here: it goes into the history.
    history_->DownloadComplete(Memo1, download_.portName, download_.baud);
}

// A chart that follows a download passes true; sorting and opening a file call StartChartPass with
// false.
void TMainForm::StartChart() { StartChartPass(true); }

void TMainForm::StartChartPass(bool fromDownload)
{
    // A chart pass draws its table from scratch: whatever an older pass drew goes.
    Chart->Clear();
    pipeline_->StartChart(fromDownload);
}

// ---- What a chart pass shows ----

std::vector<ChartRow> TMainForm::TakeRows()
{
    // Copies the first two cells of each record and leaves out the header in row 0, so 501 table
    // rows give 500 chart rows. The result is independent of the table, which may change while the
    // chart is being drawn.
    const TableRows& rows = table_->Rows();
    std::vector<ChartRow> taken;
    taken.reserve(rows.size());
    for (size_t r = 1; r < rows.size(); ++r)
        taken.push_back({rows[r][0], rows[r][1]});
    return taken;
}

std::shared_ptr<const TableRows> TMainForm::ShareRows() { return table_->Share(); }

void TMainForm::AddPoints(const std::vector<ChartPoint>& points) { Chart->AddPoints(points); }

void TMainForm::AddPointLists(ChartPointLists& lists) { Chart->AddPoints(lists); }

// ---- Table commands ----

QColor TMainForm::Grid2GetCellColor(int ARow, int ACol) const { return MarkColorFor(table_->Cell(ACol, ARow)); }

void TMainForm::Button2Click()
{
    footer_->show();
    footer_->edit->setFocus();
    // With the old text selected, typing replaces it, while Enter repeats the last search.
    footer_->edit->selectAll();
}

void TMainForm::FindInTable(bool forward)
{
    // Without a bar or a text there is nothing to look for, so the find command opens the bar
    // instead, ready for typing.
    if (footer_->isHidden() || footer_->Text().isEmpty()) {
        Button2Click();
        return;
    }
    const QModelIndex current = Grid2->currentIndex();
    CellPos from;
    // The view leaves out the header row, so the current cell in view row 4 is table row 5.
    // Without a current cell the search begins from a default CellPos.
    if (current.isValid())
        from = {current.row() + 1, current.column()};
    const CellPos found = FindCell(table_->Rows(), from, footer_->Text(), forward, footer_->MatchCase());
    footer_->ShowNotFound(!found.IsValid());
    if (!found.IsValid())
        return;
    // The way back to the view: a match in table row 5 is view row 4. Making it the current cell
    // also makes it the starting point of the next search.
    const QModelIndex index = table_->index(found.row - 1, found.column);
    Grid2->setCurrentIndex(index);
    Grid2->scrollTo(index);
}

void TMainForm::CopySelection()
{
    const QModelIndexList selected = Grid2->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return;
    // Finds the smallest rectangle around the selected cells; the first cell replaces all four
    // starting values. Cells inside it are copied even if they are not selected: with view cells
    // (2, 0) and (4, 1) selected, rows 2 to 4 and columns 0 to 1 are copied, six cells in all,
    // from table rows 3 to 5.
    int top = INT_MAX, bottom = -1, left = INT_MAX, right = -1;
    for (const QModelIndex& index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    // View row v is table row v + 1 (the header row is not in the view).
    QApplication::clipboard()->setText(CellsAsTabText(table_->Rows(), top + 1, bottom + 1, left, right));
}

void TMainForm::Button3Click()
{
    table_->SortDataRows(
        [](TableRows::iterator first, TableRows::iterator last) { SortTableRows(std::span<TableRow>(first, last)); });
    // The pipeline hears of the new order before the chart pass starts, the same sequence as after
    // opening a file.
    pipeline_->TableReplaced();
    StartChartPass(false);
}

void TMainForm::Check1Click() { Chart->SetSmoothed(Check1->isChecked()); }

// ---- File commands ----

void TMainForm::N2Click()
{
    // The name is empty when the dialog was cancelled and also when replacing an existing file was
    // refused; either way nothing is written.
    const QString fileName = ChooseSaveName(*Save, TableFileKind::Tx1);
    if (fileName.isEmpty())
        return;
    QString error;
    if (!WriteTableFileAs(fileName, TableFileKind::Tx1, table_->Rows(), &error)) {
        ShowError(error);
        return;
    }
    // The name written, ".tx1" included: the one to look for afterwards.
    Log(tr("Сохранен файл ") + fileName);
}

void TMainForm::N6Click()
{
    const QString name = ChooseFile(*Open);
    if (name.isEmpty())
        return;
    // The file is read into a separate table, so a failed read leaves the present table, its chart
    // and the status as they were.
    TableRows rows;
    QString error;
    if (!ReadTableFileAs(name, TableFileKind::Tx1, rows, &error)) {
        ShowError(error);
        return;
    }
    // An empty file has no line 0: the header row keeps its texts.
    if (rows.empty())
        rows.push_back(table_->Rows().front());
    table_->SetRows(std::move(rows));
    ShowFromFirstRow();
    footer_->ClearHighlight();
    pipeline_->TableReplaced();
    // What the status said was of the table just replaced.
    SetStatus(QString());
    Log(tr("Открыт файл ") + name);
    StartChartPass(false);
    // A table without records draws no chart: nothing to tell of.
    if (HasRecords(table_->Rows()))
        Log(tr("График построен из файла ") + name);
}

void TMainForm::Excel1Click()
{
    const QString fileName = ChooseSaveName(*Save2, TableFileKind::Xlsx);
    if (fileName.isEmpty())
        return;
    QString error;
    if (!WriteTableFileAs(fileName, TableFileKind::Xlsx, table_->Rows(), &error)) {
        ShowError(error);
        return;
    }
    Log(tr("Экспортирован файл ") + fileName);
}

void TMainForm::N7Click()
{
    // The dialog puts its choices into PrinterSetup itself, which is then used for printing and
    // for the log line, and keeps them for the next print.
    if (!RunPrintDialog(*PrinterSetup))
        return;
    QString error;
    if (!PrintChart(*Chart, *PrinterSetup, &error)) {
        ShowError(error);
        return;
    }
    // Printing to a file is a printer choice of its own: name what was written.
    if (PrinterSetup->outputFileName().isEmpty())
        Log(tr("График напечатан на принтере ") + PrinterSetup->printerName());
    else
        Log(tr("График напечатан в файл ") + PrinterSetup->outputFileName());
}

QString TMainForm::ChooseFile(QFileDialog& dialog)
{
    const QString name = RunFileDialog(dialog);
    if (name.isEmpty())
        return {};
    RememberDialogFolder(SettingsFilePath(), name);
    const QString folder = QFileInfo(name).absolutePath();
    // The three dialogs share one folder: a choice made in one moves the other two there, so a
    // file opened from a folder is also offered that folder for saving.
    for (QFileDialog* other : {Open, Save, Save2}) {
        if (other != &dialog)
            other->setDirectory(folder);
    }
    return name;
}

QString TMainForm::ChooseSaveName(QFileDialog& dialog, TableFileKind kind)
{
    const QString name = ChooseFile(dialog);
    if (name.isEmpty())
        return {};
    // If "july" was typed and becomes "july.tx1", the dialog has asked only about "july", so an
    // existing "july.tx1" needs a question of its own. When the name is unchanged, a second
    // question would merely repeat the dialog's.
    const QString fileName = tablefile::SaveNameFor(kind, name);
    // The dialog asked about the name as typed; the ending added here makes another name.
    if (fileName != name && QFileInfo::exists(fileName) && !ConfirmReplace(fileName))
        return {};
    return fileName;
}

void TMainForm::ShowFromFirstRow()
{
    // The selection and scroll position belong to the former contents and would point at unrelated
    // records in the new ones.
    Grid2->clearSelection();
    Grid2->scrollToTop();
}

void TMainForm::Analysis1Click()
{
    // The window is built on first use and then reused. Its sources and signals are connected only
    // in this branch, since doing it at every opening would deliver each table change several
    // times.
    if (!analysis_) {
        analysis_ = new analysis::AnalysisWindow(this);
        // The selector gets both the table's present rows and the rows the window holds, because
        // the window works on shared rows that can be older than the table.
        analysis_->SetRowSelector([this](const QList<int>& rows) {
            return analysis::SelectTableRows(Grid2, table_->Rows(), analysis_->Rows(), rows);
        });
        // The window follows the table: the model copies its rows before it changes
        // them while the window shares them, so a changed table is a new one.
        analysis_->SetRowSource([this] { return table_->Share(); });
        analysis_->SetIdentitySource([] { return RegisteredIdentity(); });
        // The window is the receiver of these connections, so Qt drops them when it is destroyed.
        // Together they cover a replaced table, a new order, added or removed rows and edited
        // cells.
        analysis::AnalysisWindow* window = analysis_.data();
        connect(table_, &QAbstractItemModel::modelReset, window, &analysis::AnalysisWindow::TableChanged);
        connect(table_, &QAbstractItemModel::layoutChanged, window, &analysis::AnalysisWindow::TableChanged);
        connect(table_, &QAbstractItemModel::rowsInserted, window, &analysis::AnalysisWindow::TableChanged);
        connect(table_, &QAbstractItemModel::rowsRemoved, window, &analysis::AnalysisWindow::TableChanged);
        connect(table_, &QAbstractItemModel::dataChanged, window, &analysis::AnalysisWindow::TableChanged);
    }
    // Done at every opening, so a window that already exists also gets the current rows before it
    // is brought to the front.
    analysis_->SetRows(table_->Share());
    analysis_->show();
    analysis_->raise();
    analysis_->activateWindow();
}

void TMainForm::N3Click() { close(); }

void TMainForm::N5Click()
{
    // Form2 is null until start-up has made the dialog and again once the message loop has ended;
    // Form1 is tested for the same reason in COM1Click.
    if (Form2)
        ShowModal(*Form2);
}

void TMainForm::COM1Click()
{
    if (Form1)
        ShowModal(*Form1);
}

// ---- What the commands ask of the operator ----

QString TMainForm::RunFileDialog(QFileDialog& dialog)
{
    // An accepted dialog without a file counts as cancelled, so callers need to test only for an
    // empty name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool TMainForm::ConfirmReplace(const QString& path)
{
    // No is the default button, so pressing Enter without choosing keeps the existing file.
    return QMessageBox::question(this, windowTitle(), tr("Файл %1 уже существует.\nЗаменить его?").arg(path),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool TMainForm::RunPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

void TMainForm::ShowError(const QString& message) { QMessageBox::critical(this, windowTitle(), message); }

void TMainForm::ShowModal(QDialog& dialog) { dialog.exec(); }
