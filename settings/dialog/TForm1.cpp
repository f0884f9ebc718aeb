#include "settings/dialog/TForm1.h"

#include "common/view/GuardedApplication.h"
#include "settings/ComNames.h"
#include "settings/DownloadSettings.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <limits>

TForm1* Form1 = nullptr;

namespace {

const QString kPort = QStringLiteral("Port");

PortListResult ProbeSystemPorts(const QString& settingsPath)
{
    SettingsStore store(settingsPath);
    return RebuildPortList(store, SystemProbeSource());
}

QComboBox* NewEditableBox(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    // What the operator types is saved as typed: not added to the list, not completed
    // into a longer item ("COM1" into "COM10", "1" into "115200").
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
    return box;
}

QPushButton* NewButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Neither button is the dialog's default: Enter in a box saves nothing.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

std::optional<int> TForm1::ReadBaudRate(const QString& text)
{
    // Decimal digits only: the settings file would also read "0x2580" or "-5", but an
    // operator who types them has not typed a line speed.
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    if (value <= 0)
        return std::nullopt;
    return int(value);
}

TForm1::TForm1(const QString& settingsPath, LogLine log, QWidget* parent)
    : TForm1(ProbeSystemPorts(settingsPath), settingsPath, std::move(log), parent)
{}

TForm1::TForm1(const PortListResult& probe, const QString& settingsPath, LogLine log, QWidget* parent)
    : QDialog(parent),
      settingsPath_(settingsPath),
      log_(std::move(log)),
      ports_(probe.details),
      probeError_(probe.error)
{
    BuildControls();
    FillPortList(probe.listed);
    const PortSettingTexts saved = ReadPortSettingTexts(settingsPath_);
    ComboBox1->setEditText(saved.baud);
    ComboBox2->setEditText(saved.portName);
    ShowPortInfo(ComboBox2->currentText());
}

void TForm1::BuildControls()
{
    setWindowTitle(QStringLiteral("COM PORT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(189, 176);

    // Created in tab order: the baud box first.
    Label2 = new QLabel(QCoreApplication::translate("TForm1", "Скорость:"), this);
    Label2->move(8, 69);
    Label2->adjustSize();
    ComboBox1 = NewEditableBox(this);
    ComboBox1->setGeometry(8, 88, 156, 21);
    ComboBox1->addItems({QStringLiteral("9600"), QStringLiteral("14400"), QStringLiteral("19200"),
                         QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200")});
    ComboBox1->setEditText(QString::number(DownloadSettings().baud));

    Label1 = new QLabel(QCoreApplication::translate("TForm1", "Номер порта:"), this);
    Label1->move(8, 23);
    Label1->adjustSize();
    ComboBox2 = NewEditableBox(this);
    ComboBox2->setGeometry(8, 42, 156, 21);
    ComboBox2->setEditText(DownloadSettings().portName);

    // The design leaves no room right under the port box; the free strip between the
    // baud box and the buttons holds the port's details.
    PortInfo = new QLabel(this);
    PortInfo->setGeometry(8, 113, 173, 16);
    QFont small = font();
    small.setPointSize(7);
    PortInfo->setFont(small);
    PortInfo->setTextFormat(Qt::PlainText);

    Button1 = NewButton(QStringLiteral("OK"), this);
    Button1->setGeometry(8, 136, 75, 25);
    Button2 = NewButton(QCoreApplication::translate("TForm1", "Отмена"), this);
    Button2->setGeometry(89, 136, 75, 25);

    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Button1);
    setTabOrder(Button1, Button2);

    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm1::Button1Click));
    connect(Button2, &QPushButton::clicked, this, Guarded(this, &TForm1::Button2Click));
    connect(ComboBox2, &QComboBox::editTextChanged, this, Guarded(this, &TForm1::ShowPortInfo));
}

void TForm1::FillPortList(const QStringList& names)
{
    for (const QString& name : names) {
        ComboBox2->addItem(name);
        if (const PortDetails* port = FindPort(name))
            ComboBox2->setItemData(ComboBox2->count() - 1, PortSummary(*port), Qt::ToolTipRole);
    }
}

const PortDetails* TForm1::FindPort(const QString& portText) const
{
    if (portText.isEmpty())
        return nullptr;
    const bool isPath = portText.contains(QLatin1Char('/'));
    const QString typedDevice = isPath ? QFileInfo(portText).canonicalFilePath() : QString();
    for (const PortDetails& port : ports_) {
        if (isPath) {
            if (port.device == portText
                || (!typedDevice.isEmpty() && QFileInfo(port.device).canonicalFilePath() == typedDevice))
                return &port;
        } else if (!port.name.isEmpty() && port.name.compare(portText, Qt::CaseInsensitive) == 0) {
            return &port;
        }
    }
    return nullptr;
}

void TForm1::ShowPortInfo(const QString& portText)
{
    QString text;
    if (const PortDetails* port = FindPort(portText))
        text = PortSummary(*port);
    else
        text = DevicePathForPortName(portText);
    PortInfo->setToolTip(text);
    PortInfo->setText(PortInfo->fontMetrics().elidedText(text, Qt::ElideRight, PortInfo->width()));
}

void TForm1::Button1Click()
{
    // A baud rate that is no line speed is refused before anything is written: the
    // download would otherwise quietly run at 9600 while the log names the typed text.
    const std::optional<int> baud = ReadBaudRate(ComboBox1->currentText());
    if (!baud) {
        ShowError(QCoreApplication::translate(
                      "TForm1", "Скорость «%1» не подходит: введите целое положительное число, например 9600.")
                      .arg(ComboBox1->currentText()));
        ComboBox1->setFocus();
        if (ComboBox1->lineEdit())
            ComboBox1->lineEdit()->selectAll();
        return;
    }
    // Saved as the plain number, so the log at the next start shows what the download uses.
    ComboBox1->setEditText(QString::number(*baud));
    SettingsStore store(settingsPath_);
    QString error;
    // The first refused write ends OK: the dialog stays open, a saved Addr stays saved.
    if (!store.WriteString(kPort, QStringLiteral("Addr"), ComboBox2->currentText(), &error)) {
        ShowError(error);
        return;
    }
    if (!store.WriteString(kPort, QStringLiteral("BaudRate"), ComboBox1->currentText(), &error)) {
        ShowError(error);
        return;
    }
    if (log_)
        log_(QCoreApplication::translate("TForm1", "Выбран порт ") + ComboBox2->currentText());
    close();
}

void TForm1::Button2Click() { close(); }

void TForm1::ShowError(const QString& message)
{
    QMessageBox::critical(this, QGuiApplication::applicationDisplayName(), message);
}
