/*
 * Shows the instrument registry as a table and turns the buttons into small forms, each followed
 * by one piece of registry work. The dialog opens no database itself: it hands the work to run_,
 * saying whether it writes, and gets a status back. Handlers that write pass this status to Done,
 * which reloads the list or shows the message. infos_ mirrors the table row for row, and the
 * handlers find the selected instrument through it. Choosing an instrument changes current_ alone;
 * whoever opened the dialog reads Current() afterwards and saves it.
 */
#include "app/InstrumentsDialog.h"

#include "app/HistoryDialog.h"
#include "common/view/GuardedApplication.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A form of fields with OK and Cancel under them.
QFormLayout* FormOf(QDialog& form, const QString& title)
{
    form.setWindowTitle(title);
    auto* layout = new QFormLayout(&form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &form);
    buttons->button(QDialogButtonBox::Cancel)->setText(InstrumentsDialog::tr("Отмена"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &form, &QDialog::reject);
    // The buttons are the layout's first row, and AddRow relies on it: it takes the last row to be
    // theirs.
    layout->addRow(buttons);
    return layout;
}

// Adds a row above the buttons.
template <typename Field>
Field* AddRow(QDialog& form, QFormLayout* layout, const QString& label, Field* field)
{
    // The fields come here without a parent. From now on the form owns them and deletes them when
    // it goes out of scope, so a handler reads them before it ends.
    field->setParent(&form);
    // Inserted at the buttons' index, which pushes them down: with the buttons alone rowCount() is
    // 1 and the field goes to row 0, the next one to row 1. Fields thus appear in the order of the
    // AddRow calls.
    layout->insertRow(layout->rowCount() - 1, label, field);
    return field;
}

QDateEdit* DateField(const QDate& date)
{
    auto* edit = new QDateEdit(date);
    edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    edit->setCalendarPopup(true);
    return edit;
}

// The header labels and the cells array in Reload follow this order. Columns, being last, is the
// number of columns, 6; a new column goes before it and needs an entry in both lists.
enum Column { NameColumn, ModelColumn, SerialColumn, RecordsColumn, LastColumn, DueColumn, Columns };

}  // namespace

// run is called before the constructor returns, by the Reload at its end, so it must be able to
// work by then.
InstrumentsDialog::InstrumentsDialog(Run run, const QString& current, QWidget* parent)
    : QDialog(parent), run_(std::move(run)), current_(current)
{
    runForm = [](QDialog& form) { return form.exec() == QDialog::Accepted; };
    setWindowTitle(tr("Приборы"));
    table = new QTableWidget(0, Columns, this);
    table->setHorizontalHeaderLabels({tr("Прибор"), tr("Модель"), tr("Заводской номер"), tr("Записей"),
                                      tr("Последнее добавление"), tr("Поверка до")});
    // Whole rows, one at a time: the handlers act on a single instrument, that of the current row.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    addButton = new QPushButton(tr("Добавить..."), this);
    editButton = new QPushButton(tr("Изменить..."), this);
    calibrateButton = new QPushButton(tr("Поверка..."), this);
    bumpButton = new QPushButton(tr("Проверка срабатывания..."), this);
    chooseButton = new QPushButton(tr("Считывать в этот прибор"), this);
    auto* close = new QPushButton(tr("Закрыть"), this);
    status = new QLabel(this);
    status->setWordWrap(true);
    connect(addButton, &QPushButton::clicked, this, Guarded(this, &InstrumentsDialog::AddClick));
    connect(editButton, &QPushButton::clicked, this, Guarded(this, &InstrumentsDialog::EditClick));
    connect(calibrateButton, &QPushButton::clicked, this, Guarded(this, &InstrumentsDialog::CalibrateClick));
    connect(bumpButton, &QPushButton::clicked, this, Guarded(this, &InstrumentsDialog::BumpClick));
    connect(chooseButton, &QPushButton::clicked, this, Guarded(this, &InstrumentsDialog::ChooseClick));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {addButton, editButton, calibrateButton, bumpButton, chooseButton})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* top = new QHBoxLayout;
    top->addWidget(table, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(status);
    resize(860, 360);
    // Comes last, because it fills the table and the status label, which must exist by now.
    Reload();
}

void InstrumentsDialog::Reload()
{
    // Read into a local list, so a failed read leaves the shown rows and infos_ as they were,
    // still matching each other.
    std::vector<InstrumentInfo> infos;
    const HistoryStatus result =
        run_(false, [&](HistoryDatabase& history) { return ReadInstrumentInfos(history, &infos); });
    if (!result.Ok()) {
        status->setText(result.message);
        return;
    }
    // Taken before infos_ is replaced, since Selected() looks the current row up in it. The
    // selection is kept by name because an instrument's row may change; with nothing selected, as
    // on the first load, the instrument downloads go to is taken.
    const QString selected = Selected().isEmpty() ? current_ : Selected();
    infos_ = std::move(infos);
    table->setRowCount(int(infos_.size()));
    // One date for the whole pass, so midnight cannot make a row's text and its colour disagree.
    const QDate today = QDate::currentDate();
    for (int r = 0; r < int(infos_.size()); ++r) {
        const InstrumentInfo& i = infos_[size_t(r)];
        // Text that is not an ISO date and time gives an invalid value and an empty cell. A valid
        // one is shown in local time: 09:30Z reads 12:30 where local time is UTC+3.
        const QDateTime last = QDateTime::fromString(i.lastAddition, Qt::ISODate);
        QString due = i.calibrationDue.isValid() ? i.calibrationDue.toString(QStringLiteral("dd.MM.yyyy")) : QString();
        if (i.CalibrationOverdue(today))
            due += tr(" (просрочена)");
        const QString cells[Columns] = {HistoryDialog::ShownName(i.name),
                                        i.model,
                                        i.serial,
                                        QString::number(i.records),
                                        last.isValid() ? last.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))
                                                       : QString(),
                                        due};
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c == RecordsColumn)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == DueColumn && i.CalibrationOverdue(today))
                item->setForeground(Qt::red);
            // The table owns the item and deletes the one it replaces, so a reload needs no
            // clearing first.
            table->setItem(r, c, item);
        }
        // selectRow also makes the row current, and the current row is what Selected() reads.
        if (i.name == selected)
            table->selectRow(r);
    }
    // Also takes an earlier error message off the status label, now that the registry could be
    // read.
    ShowCurrent();
}

QString InstrumentsDialog::Selected() const
{
    // currentRow() is -1 when no row is current. Row r of the table stands for infos_[r], which
    // holds while Reload alone fills the table and nothing sorts it. The handlers do nothing on an
    // empty result.
    const int row = table->currentRow();
    return row >= 0 && row < int(infos_.size()) ? infos_[size_t(row)].name : QString();
}

void InstrumentsDialog::ShowCurrent()
{
    status->setText(tr("Считывания добавляются в историю прибора «%1».").arg(HistoryDialog::ShownName(current_)));
}

void InstrumentsDialog::Done(const HistoryStatus& result)
{
    // The list is not read again after a failure: a successful Reload would overwrite the message.
    if (!result.Ok()) {
        status->setText(result.message);
        return;
    }
    Reload();
}

void InstrumentsDialog::AddClick()
{
    QDialog form(this);
    QFormLayout* layout = FormOf(form, tr("Новый прибор"));
    auto* name = AddRow(form, layout, tr("Имя:"), new QLineEdit);
    auto* model = AddRow(form, layout, tr("Модель:"), new QLineEdit);
    auto* serial = AddRow(form, layout, tr("Заводской номер:"), new QLineEdit);
    auto* notes = AddRow(form, layout, tr("Заметки:"), new QLineEdit);
    if (!runForm(form))
        return;
    // Trimmed before the conversion and tested after it: spaces alone are refused, and so is a
    // name that StoredName turns into an empty one.
    const QString chosen = HistoryDialog::StoredName(name->text().trimmed());
    if (chosen.isEmpty()) {
        status->setText(tr("Не указано имя прибора."));
        return;
    }
    const InstrumentDetails details{model->text(), serial->text(), notes->text()};
    // The captured references hold because run_ does the work before it returns.
    Done(run_(true, [&](HistoryDatabase& history) { return AddInstrument(history, chosen, details); }));
}

void InstrumentsDialog::EditClick()
{
    const QString name = Selected();
    if (name.isEmpty())
        return;
    // Selected() gave a name, so the current row is within infos_. The reference serves to fill
    // the fields and must not be used after Done, whose Reload replaces the list.
    const InstrumentInfo& info = infos_[size_t(table->currentRow())];
    QDialog form(this);
    QFormLayout* layout = FormOf(form, tr("Прибор «%1»").arg(HistoryDialog::ShownName(name)));
    auto* model = AddRow(form, layout, tr("Модель:"), new QLineEdit(info.model));
    auto* serial = AddRow(form, layout, tr("Заводской номер:"), new QLineEdit(info.serial));
    auto* notes = AddRow(form, layout, tr("Заметки:"), new QLineEdit(info.notes));
    if (!runForm(form))
        return;
    const InstrumentDetails details{model->text(), serial->text(), notes->text()};
    // The name serves as the key and has no field in the form; the three details are written
    // together, changed or not.
    Done(run_(true, [&](HistoryDatabase& history) { return SetInstrument(history, name, details); }));
}

void InstrumentsDialog::CalibrateClick()
{
    const QString name = Selected();
    if (name.isEmpty())
        return;
    QDialog form(this);
    QFormLayout* layout = FormOf(form, tr("Поверка прибора «%1»").arg(HistoryDialog::ShownName(name)));
    const QDate today = QDate::currentDate();
    auto* done = AddRow(form, layout, tr("Дата:"), DateField(today));
    // A starting value the operator can change. From 29 February, a year ahead falls on 28
    // February.
    auto* due = AddRow(form, layout, tr("Следующая:"), DateField(today.addYears(1)));
    auto* by = AddRow(form, layout, tr("Кто поверял:"), new QLineEdit);
    auto* certificate = AddRow(form, layout, tr("Свидетельство №:"), new QLineEdit);
    if (!runForm(form))
        return;
    const Calibration calibration{done->date(), due->date(), by->text(), certificate->text()};
    Done(run_(true, [&](HistoryDatabase& history) { return AddCalibration(history, name, calibration); }));
}

void InstrumentsDialog::BumpClick()
{
    const QString name = Selected();
    if (name.isEmpty())
        return;
    QDialog form(this);
    QFormLayout* layout = FormOf(form, tr("Проверка срабатывания прибора «%1»").arg(HistoryDialog::ShownName(name)));
    auto* done = AddRow(form, layout, tr("Дата:"), DateField(QDate::currentDate()));
    auto* gas = AddRow(form, layout, tr("Газ:"), new QLineEdit);
    auto* passed = AddRow(form, layout, tr("Пройдена:"), new QCheckBox);
    auto* by = AddRow(form, layout, tr("Кто проверял:"), new QLineEdit);
    // Ticked beforehand; a failed test is recorded as well, with the tick taken off.
    passed->setChecked(true);
    if (!runForm(form))
        return;
    const BumpTest test{done->date(), gas->text().trimmed(), passed->isChecked(), by->text()};
    // Tested after trimming, so spaces do not pass for a gas. The name of the tester may stay
    // empty.
    if (test.gas.isEmpty()) {
        status->setText(tr("Не указан газ проверки."));
        return;
    }
    Done(run_(true, [&](HistoryDatabase& history) { return AddBumpTest(history, name, test); }));
}

void InstrumentsDialog::ChooseClick()
{
    const QString name = Selected();
    if (name.isEmpty())
        return;
    // Can be changed again until the dialog closes; the last choice counts.
    current_ = name;
    ShowCurrent();
}
