#pragma once
// "История прибора": which instrument, which time range and which substance to open
// from the history into the table.
#include "history/HistoryQuery.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QDateTimeEdit;

class HistoryDialog : public QDialog {
    Q_OBJECT
public:
    explicit HistoryDialog(QWidget* parent = nullptr);

    // Offers the history's instruments, current selected (it need not be among them);
    // the range follows the selected instrument's records.
    void SetInstruments(const std::vector<InstrumentSummary>& instruments, const QString& current);

    // An instrument's name as the operator reads it, and back: the unnamed instrument
    // in the window's language, every other name as the history holds it.
    static QString ShownName(const QString& stored);
    static QString StoredName(const QString& shown);
    // What was chosen: the instrument, the range (both ends inclusive) and the substance,
    // unless "все вещества".
    RecordFilter Filter() const;

    QComboBox* instrumentBox;  // editable
    QDateTimeEdit* fromEdit;
    QDateTimeEdit* toEdit;
    QComboBox* substanceBox;  // editable; item 0 is every substance

private:
    void ShowSpanOf(const QString& shown);
    // The history's name of what the instrument box shows.
    QString ChosenInstrument() const;

    std::vector<InstrumentSummary> instruments_;
};
