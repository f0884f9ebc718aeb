#include "app/TMainForm.h"

#include "app/CellColor.h"
#include "app/DownloadViewer.h"
#include "app/EdgeAnchors.h"
#include "app/ResultsModel.h"
#include "app/SearchFooter.h"
#include "app/TForm2.h"
#include "app/TableSearch.h"
#include "chart/chart.h"
#include "chart/view/ChartPrint.h"
#include "chart/view/ChartView.h"
#include "common/ArchiveFacts.h"
#include "common/SyncChannel.h"
#include "decode/RowSort.h"
#include "decode/obr.h"
#include "link/potok.h"
#include "settings/SettingsStore.h"
#include "settings/dialog/TForm1.h"
#include "tablefile/TableFile.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QLayout>
#include <QScreen>
#include <QTableView>
#include <QThread>
#include <QVBoxLayout>

TMainForm* MainForm = nullptr;

namespace {
const QString kRead = QStringLiteral("Чтение");
const QString kStop = QStringLiteral("Стоп");
constexpr QSize kClientSize(1199, 589);
}  // namespace

TMainForm::TMainForm(QWidget* parent)
    : QMainWindow(parent), sync_(std::make_shared<SyncChannel>(this))
{
    BuildControls();
    BuildMenus();
    ReadStartupSettings();
}

TMainForm::~TMainForm() { ShutdownWorkers(); }

void TMainForm::BuildControls()
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);
    anchors_ = std::make_unique<EdgeAnchors>(kClientSize);
    const Qt::Edges leftBottom = Qt::LeftEdge | Qt::BottomEdge;

    table_ = new ResultsModel(this);
    table_->SetCellColorRule([this](int row, int column) { return Grid2GetCellColor(row, column); });
    // The table the program starts with: the header row and nothing else.
    const TableRow headerRow = HeaderRow();
    for (int c = 0; c < 3; ++c)
        table_->SetCell(c, 0, headerRow[std::size_t(c)]);
    table_->SetRowCount(2);

    // Grid2 and its search footer share one frame that follows left, top and bottom.
    auto* gridBox = new QWidget(client);
    auto* gridLayout = new QVBoxLayout(gridBox);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setSpacing(0);
    Grid2 = new QTableView(gridBox);
    Grid2->setModel(table_);
    Grid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid2->setSelectionMode(QAbstractItemView::ContiguousSelection);
    Grid2->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid2->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid2->setShowGrid(true);
    Grid2->setWordWrap(false);
    Grid2->verticalHeader()->hide();
    // Uniform row heights: the view never measures a million rows.
    Grid2->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid2->verticalHeader()->setDefaultSectionSize(18);
    QHeaderView* header = Grid2->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setFixedHeight(22);
    QFont headerFont(QStringLiteral("Tahoma"), 8);
    headerFont.setBold(true);
    header->setFont(headerFont);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsClickable(false);
    Grid2->setColumnWidth(0, 148);
    Grid2->setColumnWidth(1, 155);
    Grid2->setColumnWidth(2, 155);
    footer_ = new SearchFooter(gridBox);
    footer_->hide();
    gridLayout->addWidget(Grid2, 1);
    gridLayout->addWidget(footer_);
    connect(footer_, &SearchFooter::FindRequested, this, &TMainForm::FindInTable);
    connect(footer_, &SearchFooter::HighlightChanged, this, [this] {
        table_->SetHighlight(footer_->HighlightOn() ? footer_->Text() : QString(), footer_->MatchCase());
    });
    anchors_->Place(gridBox, {8, 8, 506, 402}, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);

    Chart = new ChartView(client);
    anchors_->Place(Chart, {520, 8, 665, 433}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    Button2 = new QPushButton(QStringLiteral("Поиск"), client);
    anchors_->Place(Button2, {8, 416, 75, 25}, leftBottom);
    Button3 = new QPushButton(QStringLiteral("Сортировать"), client);
    anchors_->Place(Button3, {260, 416, 78, 25}, leftBottom);
    Check1 = new QCheckBox(QStringLiteral("Аппроксимация"), client);
    anchors_->Place(Check1, {344, 421, 105, 20}, leftBottom);
    Check1->setVisible(false);

    Label1 = new QLabel(client);
    anchors_->Place(Label1, {104, 441, 0, 13}, leftBottom);
    Button1 = new QPushButton(kRead, client);
    anchors_->Place(Button1, {8, 461, 75, 25}, leftBottom);
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setRange(0, 256);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    anchors_->Place(ProgressBar1, {104, 459, 1090, 25}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);
    Console = new QPlainTextEdit(client);
    Console->setReadOnly(true);
    Console->setFont(QFont(QStringLiteral("Lucida Console"), 8));
    Console->setLineWrapMode(QPlainTextEdit::NoWrap);
    anchors_->Place(Console, {100, 490, 1085, 79}, Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    Save = new QFileDialog(this);
    Save->setAcceptMode(QFileDialog::AcceptSave);
    Save->setNameFilter(Tx1SaveFilter());
    Save->setOption(QFileDialog::DontConfirmOverwrite);
    Open = new QFileDialog(this);
    Open->setAcceptMode(QFileDialog::AcceptOpen);
    Open->setFileMode(QFileDialog::AnyFile);
    Open->setNameFilter(Tx1OpenFilter());
    Save2 = new QFileDialog(this);
    Save2->setAcceptMode(QFileDialog::AcceptSave);
    Save2->setNameFilter(WorkbookExportFilter());
    Save2->setOption(QFileDialog::DontConfirmOverwrite);
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterSetup = printer_.get();

    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(Button3, &QPushButton::clicked, this, &TMainForm::Button3Click);
    connect(Check1, &QCheckBox::clicked, this, &TMainForm::Check1Click);

    // The client area of the design; the menu bar comes on top of it.
    resize(kClientSize.width(), kClientSize.height() + menuBar()->sizeHint().height());
}

void TMainForm::BuildMenus()
{
    MainMenu1 = menuBar();
    N1 = MainMenu1->addMenu(QStringLiteral("Файл"));
    N6 = N1->addAction(QStringLiteral("Открыть"), this, &TMainForm::N6Click);
    N2 = N1->addAction(QStringLiteral("Сохранить"), this, &TMainForm::N2Click);
    Excel1 = N1->addAction(QStringLiteral("Экспорт в Excel"), this, &TMainForm::Excel1Click);
    N7 = N1->addAction(QStringLiteral("Печать графика"), this, &TMainForm::N7Click);
    N3 = N1->addAction(QStringLiteral("Выйти"), this, &TMainForm::N3Click);
    N4 = MainMenu1->addMenu(QStringLiteral("Параметры"));
    COM1 = N4->addAction(QStringLiteral("Настройки COM"), this, &TMainForm::COM1Click);
    Cghfdrf1 = MainMenu1->addMenu(QStringLiteral("Справка"));
    N5 = Cghfdrf1->addAction(QStringLiteral("О программе..."), this, &TMainForm::N5Click);
}

void TMainForm::ReadStartupSettings()
{
    SettingsStore settings(SettingsFilePath());
    Chart->Clear();
    Log(QStringLiteral("Программа загружена..."));
    Log(QStringLiteral("Выбран порт ") + settings.ReadString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM1")));
    Log(QStringLiteral("Скорость ") + settings.ReadString(QStringLiteral("Port"), QStringLiteral("BaudRate"), QStringLiteral("9600")));
    setWindowTitle(QStringLiteral("Сервисное ПО ") +
                   settings.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QStringLiteral("Неизвестно")));
}

void TMainForm::Log(const QString& line) { Console->appendPlainText(line); }

void TMainForm::showEvent(QShowEvent* event)
{
    if (!shownOnce_) {
        shownOnce_ = true;
        // The design gives the client area; the menu bar's height is known only now.
        layout()->activate();
        resize(kClientSize.width(), height() + kClientSize.height() - centralWidget()->height());
        if (const QScreen* screen = this->screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    QMainWindow::showEvent(event);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize)
        anchors_->Apply(centralWidget()->size());
    return QMainWindow::eventFilter(watched, event);
}

// ---- The Read/Stop command ----

void TMainForm::Button1Click()
{
    const QString caption = Button1->text();
    if (caption == kStop) {
        Button1->setText(kRead);
        Log(QStringLiteral("Считывание остановлено пользователем"));
        Running = false;
        downloadStop_.RequestStop();
        return;
    }
    if (caption != kRead)
        return;
    table_->SetRowCount(2);
    for (int c = 0; c < 3; ++c)
        table_->SetCell(c, 1, QString());
    Memo1.clear();
    Button1->setText(kStop);
    Chart->Clear();
    Log(QStringLiteral("Считывание началось"));
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(256);
    Running = true;
    // The previous download may still run when the caption came back by another road
    // (a chart pass reaching its end): it is no longer heard and would only keep the
    // port from the new one.
    downloadStop_.RequestStop();
    downloadStop_ = StopToken();
    StartDownloadThread();
}

void TMainForm::StartDownloadThread()
{
    const int generation = ++downloadGeneration_;
    downloadViewers_.push_back(std::make_unique<DownloadViewer>(
        *this, *this, [this, generation] { return generation == downloadGeneration_; }));
    auto* download = new potok(*downloadViewers_.back(), sync_, RunGate(runningFlag_, downloadStop_));
    Adopt(download);
    // A stopped download may still hold the port for a moment (it gives up its read
    // within half a second), and one queued behind it has not even begun: the new one
    // opens the port only once the previous one has ended, and that one only after its
    // own predecessor. Connected before looking, so an end that comes in between is
    // not missed; whichever road comes first starts it, once.
    if (download_) {
        connect(download_.data(), &QThread::finished, download, [download] {
            if (!download->isRunning() && !download->isFinished())
                download->start();
        });
    }
    if (!download_ || download_->isFinished())
        download->start();
    download_ = download;
}

void TMainForm::Adopt(QThread* worker)
{
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    workers_.removeAll(nullptr);
    workers_.append(worker);
}

bool TMainForm::WorkersRunning() const
{
    for (const QPointer<QThread>& w : workers_)
        if (w && w->isRunning())
            return true;
    return false;
}

void TMainForm::ShutdownWorkers()
{
    if (shutDown_)
        return;
    shutDown_ = true;
    Running = false;
    downloadStop_.RequestStop();
    // Releases every worker waiting for this window; their later calls do nothing.
    sync_->Close();
    QDeadlineTimer deadline(900);
    for (const QPointer<QThread>& w : workers_) {
        if (w)
            w->wait(deadline);
    }
    // A download queued behind another has not begun; it must never begin once the
    // window (its viewer and its Running flag) is gone.
    for (const QPointer<QThread>& w : workers_) {
        if (w && !w->isRunning() && !w->isFinished())
            delete w.data();
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    ShutdownWorkers();
    event->accept();
}

// ---- What the download thread shows ----

void TMainForm::AddArchiveLines(const QStringList& lines) { Memo1 += lines; }

void TMainForm::AddConsoleLine(const QString& text) { Log(text); }

void TMainForm::NotePurgeFailure() { Memo2.append(QStringLiteral("Не очищается!")); }

void TMainForm::ShowReceived(const QString& text)
{
    ProgressBar1->setValue(ProgressBar1->value() + 1);
    Label1->setText(text);
    Label1->adjustSize();
}

void TMainForm::ShowProcessing()
{
    ProgressBar1->setValue(0);
    ProgressBar1->setMaximum(static_cast<int>(Memo1.size()));
    Label1->setText(QStringLiteral("Обработка"));
    Label1->adjustSize();
}

void TMainForm::ResetReadButton() { Button1->setText(kRead); }

void TMainForm::StartDecoding()
{
    if (shutDown_)
        return;
    ObrViewer& viewer = downloadViewers_.empty() ? static_cast<ObrViewer&>(*this) : *downloadViewers_.back();
    auto* pass = new obr(viewer, sync_, RunGate(runningFlag_, downloadStop_));
    Adopt(pass);
    pass->start();
}

// ---- What the decoding pass shows ----

QStringList TMainForm::TakeLines() { return Memo1; }

void TMainForm::StepProgress(int count) { ProgressBar1->setValue(ProgressBar1->value() + count); }

void TMainForm::PutRows(const TableRows& rows) { table_->PutRows(rows); }

void TMainForm::ShowDone()
{
    Label1->setText(QStringLiteral("Выполнено!"));
    Label1->adjustSize();
}

void TMainForm::StartChart()
{
    if (shutDown_)
        return;
    auto* pass = new chart(*this, sync_);
    Adopt(pass);
    pass->start();
}

// ---- What a chart pass shows ----

std::vector<ChartRow> TMainForm::TakeRows()
{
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
}

void TMainForm::FindInTable(bool forward)
{
    const QModelIndex current = Grid2->currentIndex();
    CellPos from;
    if (current.isValid())
        from = {current.row() + 1, current.column()};
    const CellPos found = FindCell(table_->Rows(), from, footer_->Text(), forward, footer_->MatchCase());
    if (!found.IsValid())
        return;
    const QModelIndex index = table_->index(found.row - 1, found.column);
    Grid2->setCurrentIndex(index);
    Grid2->scrollTo(index);
}

void TMainForm::Button3Click()
{
    table_->SortDataRows([](TableRows::iterator first, TableRows::iterator last) { SortTableRows(std::span<TableRow>(first, last)); });
    Chart->Clear();
    StartChart();
}

void TMainForm::Check1Click() { Chart->SetSmoothed(Check1->isChecked()); }

// ---- File commands ----

void TMainForm::N2Click()
{
    const QString name = RunFileDialog(*Save);
    if (name.isEmpty())
        return;
    const QString fileName = Tx1SaveName(name);
    QString error;
    if (!WriteTableFileAs(fileName, TableFileKind::Tx1, table_->Rows(), &error)) {
        ShowError(error);
        return;
    }
    Log(QStringLiteral("Сохранен файл ") + name);
}

void TMainForm::N6Click()
{
    const QString name = RunFileDialog(*Open);
    if (name.isEmpty())
        return;
    TableRows rows;
    QString error;
    if (!ReadTableFileAs(name, TableFileKind::Tx1, rows, &error)) {
        ShowError(error);
        return;
    }
    table_->SetRows(std::move(rows));
    Log(QStringLiteral("Открыт файл ") + name);
    Chart->Clear();
    StartChart();
    Log(QStringLiteral("График построен из файла ") + name);
}

void TMainForm::Excel1Click()
{
    const QString name = RunFileDialog(*Save2);
    if (name.isEmpty())
        return;
    QString error;
    if (!WriteTableFileAs(WorkbookSaveName(name), TableFileKind::Xlsx, table_->Rows(), &error))
        ShowError(error);
}

void TMainForm::N7Click()
{
    if (!RunPrintDialog(*PrinterSetup))
        return;
    QString error;
    if (!PrintChart(*Chart, *PrinterSetup, &error))
        ShowError(error);
}

void TMainForm::N3Click() { close(); }

void TMainForm::N5Click()
{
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool TMainForm::RunPrintDialog(QPrinter& printer)
{
    QPrintDialog dialog(&printer, this);
    return dialog.exec() == QDialog::Accepted;
}

void TMainForm::ShowError(const QString& message) { QMessageBox::critical(this, windowTitle(), message); }

void TMainForm::ShowModal(QDialog& dialog) { dialog.exec(); }
