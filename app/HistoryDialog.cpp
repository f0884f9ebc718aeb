/*
 * Lets the user choose an instrument, a time span and a substance, and turns the choice into a
 * RecordFilter. The caller first gives the known instruments through SetInstruments, then reads
 * Filter() once the dialog is accepted. Whenever the instrument's text changes, ShowSpanOf looks
 * it up in instruments_ and sets both date fields to that instrument's recorded span. Instruments
 * have a shown and a stored name, and lookups and the filter use the stored one.
 */
#include "app/HistoryDialog.h"

#include "decode/ArchiveRecord.h"
#include "history/HistoryKeys.h"
#include "history/HistorySettings.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

namespace {
// Used for the date fields and also for parsing the first and last times in an InstrumentSummary,
// so a change made for display changes that parsing too.
const QString kDateTimeFormat = QStringLiteral("dd.MM.yyyy HH:mm:ss");
constexpr int kSubstanceCodes = 19;  // 0..17 named, 18 and up "не определён"

// Goes through text so that a bound becomes a key by the same parser as other time bounds; the key
// is 0 when the parser gives no value.
qint64 KeyOf(const QDateTime& when)
{
    return ParseTimeBound(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), false).value_or(0);
}
}  // namespace

HistoryDialog::HistoryDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("История прибора"));
    instrumentBox = new QComboBox(this);
    instrumentBox->setEditable(true);
    instrumentBox->setInsertPolicy(QComboBox::NoInsert);
    fromEdit = new QDateTimeEdit(this);
    toEdit = new QDateTimeEdit(this);
    for (QDateTimeEdit* edit : {fromEdit, toEdit}) {
        // The instrument's clock knows no time zone and no summer time: nor do these.
        edit->setTimeSpec(Qt::UTC);
        edit->setDisplayFormat(kDateTimeFormat);
        edit->setCalendarPopup(true);
    }
    // Today from its first to its last second, kept until a known instrument's span replaces it.
    const QDate today = QDate::currentDate();
    fromEdit->setDateTime(QDateTime(today, QTime(0, 0), Qt::UTC));
    toEdit->setDateTime(QDateTime(today, QTime(23, 59, 59), Qt::UTC));
    substanceBox = new QComboBox(this);
    substanceBox->setEditable(true);
    substanceBox->setInsertPolicy(QComboBox::NoInsert);
    // Must stay the first item: Filter() takes the text of item 0 to mean no substance filter.
    substanceBox->addItem(tr("все вещества"));
    for (int code = 0; code < kSubstanceCodes; ++code)
        substanceBox->addItem(SubstanceName(code));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("Открыть"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tr("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(instrumentBox, &QComboBox::currentTextChanged, this, &HistoryDialog::ShowSpanOf);

    auto* form = new QFormLayout(this);
    form->addRow(tr("Прибор:"), instrumentBox);
    form->addRow(tr("С:"), fromEdit);
    form->addRow(tr("По:"), toEdit);
    form->addRow(tr("Вещество:"), substanceBox);
    form->addRow(buttons);
}

QString HistoryDialog::ShownName(const QString& stored)
{
    return stored == UnnamedInstrument() ? tr("Неизвестно") : stored;
}

// The reverse of ShownName, for typed text: the shown word for an unnamed instrument becomes its
// stored name again, and other text passes unchanged.
QString HistoryDialog::StoredName(const QString& shown)
{
    return shown == tr("Неизвестно") ? UnnamedInstrument() : shown;
}

void HistoryDialog::SetInstruments(const std::vector<InstrumentSummary>& instruments, const QString& current)
{
    // Set before the box is filled, because clearing and filling it can signal a text change, and
    // ShowSpanOf then reads this list.
    instruments_ = instruments;
    instrumentBox->clear();
    // The shown name is the item's text and the stored name its data, which ChosenInstrument reads
    // back.
    for (const InstrumentSummary& instrument : instruments)
        instrumentBox->addItem(ShownName(instrument.name), instrument.name);
    instrumentBox->setCurrentText(ShownName(current));
    // Called directly as well, since setCurrentText signals nothing when the text is already the
    // one wanted.
    ShowSpanOf(instrumentBox->currentText());
}

QString HistoryDialog::ChosenInstrument() const
{
    // A name picked from the list is the history's own; a name typed is taken as read.
    const QString shown = instrumentBox->currentText().trimmed();
    const int listed = instrumentBox->findText(shown);
    return listed >= 0 ? instrumentBox->itemData(listed).toString() : StoredName(shown);
}

void HistoryDialog::ShowSpanOf(const QString&)
{
    const QString instrument = ChosenInstrument();
    for (const InstrumentSummary& known : instruments_) {
        if (known.name != instrument)
            continue;
        QDateTime first = QDateTime::fromString(known.first, kDateTimeFormat);
        QDateTime last = QDateTime::fromString(known.last, kDateTimeFormat);
        // fromString gives local time; changing the time spec keeps the clock reading and only
        // relabels it as UTC, to match the fields.
        first.setTimeSpec(Qt::UTC);
        last.setTimeSpec(Qt::UTC);
        // Both ends must parse, or neither field is touched; a typed name that is not in the list
        // also leaves the span as it was.
        if (first.isValid() && last.isValid()) {
            fromEdit->setDateTime(first);
            toEdit->setDateTime(last);
        }
        return;
    }
}

RecordFilter HistoryDialog::Filter() const
{
    RecordFilter filter;
    filter.instrument = ChosenInstrument();
    filter.from = KeyOf(fromEdit->dateTime());
    filter.to = KeyOf(toEdit->dateTime());
    // filter.substance keeps its default for the first item; otherwise it takes the text, picked
    // or typed, without outer spaces.
    if (substanceBox->currentText() != substanceBox->itemText(0))
        filter.substance = substanceBox->currentText().trimmed();
    return filter;
}
