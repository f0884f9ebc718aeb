#pragma once
// The port settings dialog: the operator picks the serial port and the baud rate that
// the next download uses, how often it asks a damaged block again and which modem lines
// it raises. Built once at start-up, where it runs the port probe and
// rebuilds the COM-ports list of settings.ini; shown modally from the main window's
// "Настройки COM" command and hidden between showings, the boxes keeping their texts.
#include "settings/PortProbe.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TForm1 : public QDialog {
    Q_OBJECT
public:
    // Appends one line to the main window's log; the dialog knows nothing else of it.
    using LogLine = std::function<void(const QString&)>;

    // Probes the system's ports and rebuilds COM-ports in the file at settingsPath.
    TForm1(const QString& settingsPath, LogLine log, QWidget* parent = nullptr);
    // Takes the findings of a probe already made (RebuildPortList).
    TForm1(const PortListResult& probe, const QString& settingsPath, LogLine log, QWidget* parent = nullptr);

    // A write refused while the probe rebuilt COM-ports, empty when none. The program
    // goes on with the ports found; the caller shows this in the error box.
    const QString& ProbeError() const { return probeError_; }
    const QList<PortDetails>& Ports() const { return ports_; }

    // The line speed in the baud box's text: a positive decimal whole number within int,
    // blanks around it allowed; nothing for any other text ("abc", "0", "-5", "96 00",
    // "9600.5", "0x2580", an empty box).
    static std::optional<int> ReadBaudRate(const QString& text);
    // The retries in the retries box's text: a decimal whole number from 0 to 9, blanks
    // around it allowed; nothing for any other text.
    static std::optional<int> ReadRetries(const QString& text);

    QLabel* Label1;        // "Номер порта:"
    QComboBox* ComboBox2;  // the port box: "COM" + n from COM-ports, or any typed name or path
    QLabel* Label2;        // "Скорость:"
    QComboBox* ComboBox1;  // the baud box
    QPushButton* Button1;  // "OK": checks the baud rate, saves both texts, logs the port, closes
    QPushButton* Button2;  // "Отмена": closes, saves nothing
    QLabel* PortInfo;      // device, adapter and USB ids of the port box's text
    // Beyond the design, in a column to the right of it:
    QLabel* Label5;        // "Поднять линии:"
    QCheckBox* CheckBox1;  // DTR held high for the download ([Port] Dtr)
    QCheckBox* CheckBox2;  // RTS held high for the download ([Port] Rts)
    QLabel* Label3;        // "Повторы:"
    QComboBox* ComboBox3;  // the retries box: 0-9 ([Port] Retries)
    QLabel* Label4;        // what the retries are, in one line

public Q_SLOTS:
    void Button1Click();
    void Button2Click();

protected:
    // The application's error box; tests override it so that nothing modal blocks them.
    virtual void ShowError(const QString& message);

private:
    void BuildControls();
    void BuildExtraColumn();
    // Refuses a text of box with message; false when refused.
    bool Accept(QComboBox* box, bool valid, const QString& message);
    // Writes the extras: a key the file lacks is written only when it says more than
    // its absence would, so a file the operator never set them in stays as it was.
    bool SaveExtras(SettingsStore& store, int retries, QString* error);
    void FillPortList(const QStringList& names);
    void ShowPortInfo(const QString& portText);
    const PortDetails* FindPort(const QString& portText) const;

    QString settingsPath_;
    LogLine log_;
    QList<PortDetails> ports_;
    QString probeError_;
};

extern TForm1* Form1;
