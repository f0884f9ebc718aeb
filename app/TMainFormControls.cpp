// The main window's controls as designed (positions on a 1199 x 589 client area at 96
// dpi, fonts, edge anchoring), its menus and its keyboard shortcuts.
#include "app/DialogFolder.h"
#include "app/EdgeAnchors.h"
#include "app/FileDialogTexts.h"
#include "app/GuardedApplication.h"
#include "app/ResultsModel.h"
#include "app/SearchFooter.h"
#include "app/TMainForm.h"
#include "chart/view/ChartView.h"
#include "common/ArchiveFacts.h"
#include "settings/SettingsStore.h"
#include "tablefile/TableFile.h"
#include "tablefile/TableFormats.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// The smallest client area at which every control keeps a usable size: the grid and
// the chart shrink with the window, the buttons below them stay whole.
constexpr QSize kMinimumClientSize(760, 400);
const Qt::Edges kLeftBottom = Qt::LeftEdge | Qt::BottomEdge;
}  // namespace

void TMainForm::BuildControls()
{
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    auto* client = new QWidget(this);
    setCentralWidget(client);
    client->installEventFilter(this);
    client->setMinimumSize(kMinimumClientSize);
    anchors_ = std::make_unique<EdgeAnchors>(kDesignClientSize);

    anchors_->Place(BuildGrid(client), {8, 8, 506, 402}, Qt::LeftEdge | Qt::TopEdge | Qt::BottomEdge);
    Chart = new ChartView(client);
    anchors_->Place(Chart, {520, 8, 665, 433}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    BuildCommandRow(client);
    BuildProgressAndLog(client);
    BuildDialogs();

    // The client area of the design; the menu bar comes on top of it.
    resize(kDesignClientSize.width(), kDesignClientSize.height() + menuBar()->sizeHint().height());
}

// Grid2 and its search footer share one frame that follows left, top and bottom.
QWidget* TMainForm::BuildGrid(QWidget* client)
{
    table_ = new ResultsModel(this);
    table_->SetCellColorRule([this](int row, int column) { return Grid2GetCellColor(row, column); });
    // The table the program starts with: the header row and one blank row.
    const TableRow headerRow = HeaderRow();
    for (int c = 0; c < 3; ++c)
        table_->SetCell(c, 0, headerRow[std::size_t(c)]);
    table_->SetRowCount(2);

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
    Grid2->installEventFilter(this);

    footer_ = new SearchFooter(gridBox);
    footer_->hide();
    gridLayout->addWidget(Grid2, 1);
    gridLayout->addWidget(footer_);
    connect(footer_, &SearchFooter::FindRequested, this, &TMainForm::FindInTable);
    connect(footer_, &SearchFooter::HighlightChanged, this, [this] {
        table_->SetHighlight(footer_->HighlightOn() ? footer_->Text() : QString(), footer_->MatchCase());
    });
    return gridBox;
}

void TMainForm::BuildCommandRow(QWidget* client)
{
    Button2 = new QPushButton(tr("Поиск"), client);
    anchors_->Place(Button2, {8, 416, 75, 25}, kLeftBottom);
    Button3 = new QPushButton(tr("Сортировать"), client);
    anchors_->Place(Button3, {260, 416, 78, 25}, kLeftBottom);
    Check1 = new QCheckBox(tr("Аппроксимация"), client);
    anchors_->Place(Check1, {344, 421, 105, 20}, kLeftBottom);
    Check1->setVisible(false);
    Button1 = new QPushButton(tr("Чтение"), client);
    anchors_->Place(Button1, {8, 461, 75, 25}, kLeftBottom);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TMainForm::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TMainForm::Button2Click));
    connect(Button3, &QPushButton::clicked, this, Guarded(this, &TMainForm::Button3Click));
    connect(Check1, &QCheckBox::clicked, this, Guarded(this, &TMainForm::Check1Click));
}

void TMainForm::BuildProgressAndLog(QWidget* client)
{
    // Sized to its text: the anchors move it but never give it a width of their own.
    Label1 = new QLabel(client);
    anchors_->PlaceSizedToContent(Label1, {104, 441}, kLeftBottom);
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
}

void TMainForm::BuildDialogs()
{
    // Save and Export ask before replacing a file (Qt's own question): a table is often
    // the only copy of readings the instrument has since overwritten.
    Save = new QFileDialog(this);
    Save->setAcceptMode(QFileDialog::AcceptSave);
    Save->setNameFilter(tablefile::SaveDialogFilter(TableFileKind::Tx1));
    Open = new QFileDialog(this);
    Open->setAcceptMode(QFileDialog::AcceptOpen);
    Open->setFileMode(QFileDialog::AnyFile);
    Open->setNameFilter(tablefile::OpenDialogFilter(TableFileKind::Tx1));
    Save2 = new QFileDialog(this);
    Save2->setAcceptMode(QFileDialog::AcceptSave);
    Save2->setNameFilter(tablefile::SaveDialogFilter(TableFileKind::Xlsx));
    const QString folder = DialogStartFolder(SettingsFilePath());
    for (QFileDialog* dialog : {Save, Open, Save2}) {
        dialog->setDirectory(folder);
        UseWindowLanguage(*dialog);
    }
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    PrinterSetup = printer_.get();
}

void TMainForm::BuildMenus()
{
    MainMenu1 = menuBar();
    N1 = MainMenu1->addMenu(tr("Файл"));
    N6 = N1->addAction(tr("Открыть"), this, Guarded(this, &TMainForm::N6Click));
    N2 = N1->addAction(tr("Сохранить"), this, Guarded(this, &TMainForm::N2Click));
    Excel1 = N1->addAction(tr("Экспорт в Excel"), this, Guarded(this, &TMainForm::Excel1Click));
    N7 = N1->addAction(tr("Печать графика"), this, Guarded(this, &TMainForm::N7Click));
    N3 = N1->addAction(tr("Выйти"), this, Guarded(this, &TMainForm::N3Click));
    N4 = MainMenu1->addMenu(tr("Параметры"));
    COM1 = N4->addAction(tr("Настройки COM"), this, Guarded(this, &TMainForm::COM1Click));
    Analysis1 = MainMenu1->addAction(tr("Анализ"), this, Guarded(this, &TMainForm::Analysis1Click));
    Cghfdrf1 = MainMenu1->addMenu(tr("Справка"));
    N5 = Cghfdrf1->addAction(tr("О программе..."), this, Guarded(this, &TMainForm::N5Click));
}

void TMainForm::BuildShortcuts()
{
    N6->setShortcut(QKeySequence::Open);
    N2->setShortcut(QKeySequence::Save);
    Excel1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    N7->setShortcut(QKeySequence::Print);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, Guarded(this, &TMainForm::Button2Click));
    auto* next = new QShortcut(QKeySequence::FindNext, this);
    connect(next, &QShortcut::activated, this, [this] { RunGuarded([this] { FindInTable(true); }); });
    auto* previous = new QShortcut(QKeySequence::FindPrevious, this);
    connect(previous, &QShortcut::activated, this, [this] { RunGuarded([this] { FindInTable(false); }); });
    // Escape closes the search footer while the table or the footer has the focus; in
    // the chart it keeps its own meaning (back to the full view).
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), Grid2->parentWidget(), nullptr, nullptr,
                                Qt::WidgetWithChildrenShortcut);
    connect(close, &QShortcut::activated, footer_, &SearchFooter::Close);
}
