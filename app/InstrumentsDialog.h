#pragma once
// "Приборы": the history's instrument registry in the window, as gasarchive-cli
// instrument has it. The list shows each instrument's model, serial number, record
// count, last addition and calibration due date (an overdue one marked); the buttons add
// an instrument, change one, record a calibration or a bump test, and choose the
// instrument downloads go to ([History] Instrument of settings.ini). The registry is read
// and written through the functions given, which the menu runs on the history.
#include "history/HistoryStatus.h"
#include "history/InstrumentRegistry.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

class InstrumentsDialog : public QDialog {
    Q_OBJECT
public:
    // A piece of registry work on the history, done before the function returns.
    using Work = std::function<HistoryStatus(HistoryDatabase&)>;
    using Run = std::function<HistoryStatus(bool write, const Work&)>;

    // current: the instrument downloads go to now.
    InstrumentsDialog(Run run, const QString& current, QWidget* parent = nullptr);

    // Reads the registry anew into the list.
    void Reload();
    // The instrument downloads go to, as chosen here.
    const QString& Current() const { return current_; }

    // Each form the buttons open, shown by this (tests answer it themselves); true when
    // accepted.
    std::function<bool(QDialog&)> runForm;

    QTableWidget* table;
    QPushButton* addButton;
    QPushButton* editButton;
    QPushButton* calibrateButton;
    QPushButton* bumpButton;
    QPushButton* chooseButton;  // downloads go to the selected instrument
    QLabel* status;             // the current instrument, or what went wrong

    void AddClick();
    void EditClick();
    void CalibrateClick();
    void BumpClick();
    void ChooseClick();

private:
    QString Selected() const;
    void Done(const HistoryStatus& result);
    void ShowCurrent();

    Run run_;
    QString current_;
    std::vector<InstrumentInfo> infos_;
};
