/*
 * Carries the history menu's commands, and the addition after a download, from the window to the
 * history database and back. A command reads the settings and its input on the window's thread and
 * posts a job with copies of them; the job opens its own connection and passes its outcome through
 * the sync channel to code that touches the window. Jobs run in posting order, so a query posted
 * after an addition sees its result. Opening a history takes two jobs, a list of instruments and
 * then the query, with a dialog between them. The instrument registry works on the window's thread
 * instead.
 */
#include "app/HistoryMenu.h"

#include "app/HistoryDialog.h"
#include "app/HistoryWorker.h"
#include "app/InstrumentsDialog.h"
#include "app/ResultsModel.h"
#include "app/TMainForm.h"
#include "chart/view/ChartView.h"
#include "common/ArchiveFacts.h"
#include "common/DateTimeText.h"
#include "common/DecimalNumber.h"
#include "common/SyncChannel.h"
#include "common/view/GuardedApplication.h"
#include "decode/ArchiveLines.h"
#include "history/HistoryAdd.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryQuery.h"
#include "history/HistorySchema.h"
#include "history/HistorySettings.h"
#include "history/InstrumentRegistry.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>

namespace {

// What an addition shows in the log.
QString AdditionLine(const HistoryStatus& status, const AdditionCounts& counts, const QString& instrument)
{
    if (!status.Ok())
        return QCoreApplication::translate("HistoryMenu", "История не записана: ") + status.message;
    // The three values go in through one arg call, which fills the places in a single pass: an
    // instrument with "%2" in its name keeps that text instead of receiving a count.
    QString line =
        QCoreApplication::translate("HistoryMenu",
                                    "В историю прибора «%1» добавлено новых записей: %2, уже известных: %3")
            .arg(HistoryDialog::ShownName(instrument), QString::number(counts.fresh), QString::number(counts.known));
    line += RepeatsText(counts);
    if (counts.notRecords > 0)
        line += QCoreApplication::translate("HistoryMenu", "; строк без даты и времени (не записей) пропущено: %1")
                    .arg(counts.notRecords);
    return line;
}

// Opens the chosen history and adds a batch; the batch is built on the worker thread.
// *warning, when given: the instrument's overdue calibration, if it is.
HistoryStatus AddBatch(const HistoryChoice& choice, const QString& source, const std::function<HistoryBatch()>& build,
                       AdditionCounts* counts, QString* warning = nullptr)
{
    // Without a location there is nothing to open, and choice.error becomes the message.
    if (!choice.location)
        return HistoryStatus::Fail(HistoryFault::CannotOpen, choice.error);
    HistoryStatus status;
    const auto history = OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadWrite, &status);
    if (!history)
        return status;
    // build() is called here, after the history has opened, so a history that cannot be opened
    // costs no decoding.
    status = AddToHistory(*history, choice.instrument, source, build(), counts);
    // Asked on the same connection, after a successful addition; otherwise *warning stays as the
    // caller left it.
    if (status.Ok() && warning)
        *warning = OverdueCalibrationWarning(*history, choice.instrument, QDate::currentDate());
    return status;
}

}  // namespace

HistoryMenu::HistoryMenu(TMainForm& window)
    : window_(window), sync_(std::make_shared<SyncChannel>(this)), worker_(std::make_unique<HistoryWorker>())
{
    runDialog = [](HistoryDialog& dialog) { return dialog.exec() == QDialog::Accepted; };
    Menu = new QMenu(QCoreApplication::translate("HistoryMenu", "История"), window.MainMenu1);
    window.MainMenu1->insertMenu(window.Cghfdrf1->menuAction(), Menu);
    AddTable = Menu->addAction(QCoreApplication::translate("HistoryMenu", "Добавить таблицу в историю"), this,
                               Guarded(this, &HistoryMenu::AddTableClick));
    OpenHistory = Menu->addAction(QCoreApplication::translate("HistoryMenu", "Открыть историю прибора..."), this,
                                  Guarded(this, &HistoryMenu::OpenHistoryClick));
    runInstruments = [](InstrumentsDialog& dialog) { dialog.exec(); };
    Instruments = Menu->addAction(QCoreApplication::translate("HistoryMenu", "Приборы..."), this,
                                  Guarded(this, &HistoryMenu::InstrumentsClick));
}

HistoryMenu::~HistoryMenu()
{
    // Closing comes first. Resetting the worker makes this thread wait for the queued jobs, and a
    // job waiting in turn for this thread to take its outcome could not end. Once the channel is
    // closed the jobs finish their database work and show nothing.
    sync_->Close();
    worker_.reset();
}

// A job counts until it returns, its call through the channel included. The question
// OpenHistoryClick leads to is queued separately, so this can be false while the history dialog is
// open or about to open.
bool HistoryMenu::Busy() const { return worker_->Busy(); }

// Writes to the window, so it belongs to the window's thread: jobs reach it through sync->Call and
// not directly.
void HistoryMenu::Show(const QString& line) { window_.Log(line); }

void HistoryMenu::DownloadComplete(const QStringList& lines, const QString& port, int baud)
{
    // Read afresh at each download, so a changed history or instrument applies from the next one
    // on. The enabled switch stops this automatic addition alone; the menu's commands do not look
    // at it.
    const HistoryChoice choice = ChooseHistory(SettingsFilePath());
    if (!choice.enabled)
        return;
    const QString source = DownloadSource(port, baud);
    // The job holds copies of its input and its own share of the channel, as it may run long after
    // this function has returned. It uses this only inside the function given to sync->Call.
    worker_->Post([this, choice, source, lines, sync = sync_] {
        AdditionCounts counts;
        QString warning;
        const HistoryStatus status = AddBatch(
            choice, source,
            [&] {
                // DecodeLines fills raw beside the rows, so a download's batch is built from both;
                // a table added by hand has its rows alone.
                std::vector<QByteArray> raw;
                const DecodedLines decoded = DecodeLines(lines, true, SystemDecimalPoint(), &raw);
                return BatchOfTable(decoded.rows, raw);
            },
            &counts, &warning);
        const QString line = AdditionLine(status, counts, choice.instrument);
        sync->Call([this, line, warning] {
            if (!warning.isEmpty())
                Show(warning);
            Show(line);
        });
    });
}

void HistoryMenu::AddTableClick()
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath());
    // Copied on the window's thread at the click: later changes to the table do not reach the
    // batch, and the worker does not touch the model.
    const TableRows rows = window_.Table()->Rows();
    worker_->Post([this, choice, rows, sync = sync_] {
        AdditionCounts counts;
        const HistoryStatus status = AddBatch(
            choice, QStringLiteral("таблица окна"), [&] { return BatchOfTable(rows); }, &counts);
        const QString line = AdditionLine(status, counts, choice.instrument);
        sync->Call([this, line] { Show(line); });
    });
}

void HistoryMenu::OpenHistoryClick()
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath());
    // The dialog offers the instruments the history knows; asking is quick, but a
    // server may be slow to answer, so even this goes through the worker.
    worker_->Post([this, choice, sync = sync_] {
        // Tells which step failed: finding the location, opening or listing. The instruments are
        // used only if it is Ok.
        HistoryStatus status;
        std::vector<InstrumentSummary> instruments;
        if (!choice.location) {
            status = HistoryStatus::Fail(HistoryFault::CannotOpen, choice.error);
        } else if (const auto history =
                       OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadOnly, &status)) {
            status = ListInstruments(*history, &instruments);
        }
        // Capturing by reference depends on Call running the function before it returns, while the
        // job's locals still exist. The queued call inside outlives the job and so takes copies.
        sync->Call([&] {
            if (!status.Ok()) {
                Show(QCoreApplication::translate("HistoryMenu", "История не открыта: ") + status.message);
                return;
            }
            // The dialog waits for the operator: shown once this call has returned, so
            // the worker goes on meanwhile (a download's addition is not held up).
            QMetaObject::invokeMethod(
                this, [this, instrument = choice.instrument, instruments] { AskAndOpen(instrument, instruments); },
                Qt::QueuedConnection);
        });
    });
}

void HistoryMenu::InstrumentsClick()
{
    const HistoryChoice choice = ChooseHistory(SettingsFilePath());
    // The registry's work is a few rows, done while the operator waits on the dialog: on
    // this thread, each piece on a connection of its own.
    InstrumentsDialog::Run run = [choice](bool write, const InstrumentsDialog::Work& work) {
        if (!choice.location)
            return HistoryStatus::Fail(HistoryFault::CannotOpen, choice.error);
        HistoryStatus status;
        const auto history = OpenHistoryDatabase(
            *choice.location, write ? HistoryDatabase::Access::ReadWrite : HistoryDatabase::Access::ReadOnly, &status);
        // When opening fails the work is not run, and the status of the opening is returned in its
        // place.
        return history ? work(*history) : status;
    };
    InstrumentsDialog dialog(run, choice.instrument, &window_);
    runInstruments(dialog);
    // How the dialog was closed does not matter: the instrument it holds at the end counts, so a
    // choice stands after Escape too. An unchanged one is neither written nor logged.
    if (dialog.Current() == choice.instrument)
        return;
    // The log names the new instrument only after the settings have taken it. If writing fails,
    // the error is shown instead.
    QString error;
    if (!SettingsStore(SettingsFilePath())
             .WriteString(QStringLiteral("History"), QStringLiteral("Instrument"), dialog.Current(), &error)) {
        Show(error);
        return;
    }
    Show(QCoreApplication::translate("HistoryMenu", "Считывания добавляются в историю прибора «%1»")
             .arg(HistoryDialog::ShownName(dialog.Current())));
}

void HistoryMenu::AskAndOpen(const QString& instrument, const std::vector<InstrumentSummary>& instruments)
{
    HistoryDialog dialog(&window_);
    dialog.SetInstruments(instruments, instrument);
    if (!runDialog(dialog))
        return;
    const RecordFilter filter = dialog.Filter();
    // Asked again after the dialog, which may have stood open for long: the query goes to the
    // history the settings name now.
    const HistoryChoice choice = ChooseHistory(SettingsFilePath());
    // Composed now from the filter, for the log line shown after the query. The last part is empty
    // without a substance; with CH4 it is ", CH4".
    const QString what = QCoreApplication::translate("HistoryMenu", "«%1» с %2 по %3%4")
                             .arg(HistoryDialog::ShownName(filter.instrument.value_or(QString())),
                                  FormatTableDateTime(FieldsOfCalendarKey(filter.from.value_or(0))),
                                  FormatTableDateTime(FieldsOfCalendarKey(filter.to.value_or(0))),
                                  filter.substance ? QStringLiteral(", ") + *filter.substance : QString());
    worker_->Post([this, choice, filter, what, sync = sync_] {
        // The header row goes in before the query adds records, so a query that finds nothing
        // still gives a table of one row. The shared pointer lets the functions below pass the
        // rows on without copying them.
        auto rows = std::make_shared<TableRows>(TableRows{HeaderRow()});
        // This failure stands when there is no location; otherwise opening or the query reports
        // into status.
        HistoryStatus status = HistoryStatus::Fail(HistoryFault::CannotOpen, choice.error);
        if (choice.location) {
            if (const auto history = OpenHistoryDatabase(*choice.location, HistoryDatabase::Access::ReadOnly, &status))
                status = QueryRecords(*history, filter, SystemDecimalPoint(), rows.get());
        }
        sync->Call([this, rows, status, what] {
            if (!status.Ok()) {
                Show(QCoreApplication::translate("HistoryMenu", "История не открыта: ") + status.message);
                return;
            }
            // Counted before the rows are moved away, and without the header: 241 rows are 240
            // records.
            const qsizetype count = qsizetype(rows->size()) - 1;
            // As Open does with a file: the rows replace the table, the chart is drawn anew.
            window_.Table()->SetRows(std::move(*rows));
            window_.Grid2->scrollToTop();
            window_.Chart->Clear();
            window_.StartChart();
            Show(QCoreApplication::translate("HistoryMenu", "Открыта история прибора %1: записей %2")
                     .arg(what, QString::number(count)));
        });
    });
}
