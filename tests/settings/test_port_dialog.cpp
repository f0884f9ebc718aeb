// The port dialog TForm1: its boxes, OK, Cancel and the close box, write failures.
#include "settings/DownloadSettings.h"
#include "settings/dialog/TForm1.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PseudoTerminal.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The dialog with its error box replaced by a record of the messages.
class Form1UnderTest : public TForm1 {
public:
    // The lambda keeps the bare pointer, so the list must outlive the form. The tests pass a
    // member of the test object, which outlives their local forms.
    Form1UnderTest(const PortListResult& probe, const QString& path, QStringList* log)
        : TForm1(probe, path, [log](const QString& line) { log->append(line); })
    {}
    // The messages of this form, oldest first. They are never cleared, so a test that clicks OK
    // twice compares the running count.
    QStringList errors;

protected:
    // Nothing is shown, so a test goes on without anyone answering a box. A call made while TForm1
    // is still being constructed would not arrive here, since virtual calls then stop at the base
    // class.
    void ShowError(const QString& message) override { errors << message; }
};

// Describes a port the probe found and could open. Both ids are set even when 0 is passed, so a
// port without USB ids needs them reset afterwards, as TwoPorts() does.
PortDetails Port(const QString& name, const QString& device, const QString& description, quint16 vendor,
                 quint16 product)
{
    PortDetails port;
    port.name = name;
    port.device = device;
    port.description = description;
    port.vendorId = vendor;
    port.productId = product;
    port.isSerialPort = true;
    port.opened = true;
    return port;
}

// The common probe result: COM3 without USB ids at index 0 and COM33 as a USB adapter at index 1.
// Tests address both the details and the items of the port box by these positions, so the order
// matters.
PortListResult TwoPorts()
{
    PortListResult probe;
    probe.details = {Port(QStringLiteral("COM3"), QStringLiteral("/dev/ttyS2"), QStringLiteral("16550A"), 0, 0),
                     Port(QStringLiteral("COM33"), QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART"),
                          0x0403, 0x6001)};
    // Port() stored 0 here, which counts as a present id. Reset makes it absent, and portDetails()
    // expects a text without a USB part for this port.
    probe.details[0].vendorId.reset();
    probe.details[0].productId.reset();
    probe.listed = {QStringLiteral("COM3"), QStringLiteral("COM33")};
    return probe;
}

// Returns the texts in the list, top to bottom. The text in the edit field of an editable box need
// not be among them, so the tests compare currentText() separately.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Opens without text mode, so the \r\n line ends are compared as well. A missing file and an empty
// one both give an empty array; tests that expect an untouched file therefore put content into it
// first.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Drives the dialog as a user would: a test prepares settings.ini, builds a form on it, sets the
// boxes, clicks a button and then looks at the file, the log, the recorded errors and whether the
// form is still visible. Qt Test calls init() before every row, which gives each one a missing
// settings.ini and an empty log.
class TestPortDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void design();
    void initialTexts_data();
    void initialTexts();
    void okSavesAndLogs_data();
    void okSavesAndLogs();
    void badBaudRateRefused_data();
    void badBaudRateRefused();
    void baudRateSavedAsNumber_data();
    void baudRateSavedAsNumber();
    void cancelSavesNothing_data();
    void cancelSavesNothing();
    void writeFailureKeepsDialogOpen_data();
    void writeFailureKeepsDialogOpen();
    void extrasInitialState_data();
    void extrasInitialState();
    void extrasSaved_data();
    void extrasSaved();
    void badRetriesRefused_data();
    void badRetriesRefused();
    void tabOrder();
    void portDetails();
    void stableNames();
    void refusedWriteDuringProbe();

private:
    // Lives for the whole run. init() removes only settings.ini, so a test that makes something
    // else in here has to use a name of its own, as "taken" and "readonly" do.
    QTemporaryDir dir_;
    QString path_;
    // Filled by the forms through the pointer given to their constructor.
    QStringList log_;
};

void TestPortDialog::init()
{
    QVERIFY(dir_.isValid());
    path_ = dir_.filePath(QStringLiteral("settings.ini"));
    // The result is not checked, because the file is often not there, as before the first row.
    QFile::remove(path_);
    log_.clear();
}

// Compares the layout without showing the form, so positions and sizes must be final once the
// constructor is done.
void TestPortDialog::design()
{
    Form1UnderTest form(TwoPorts(), path_, &log_);
    QCOMPARE(form.windowTitle(), QStringLiteral("COM PORT"));
    // The design's height; wider by the column of what the design did not have.
    QCOMPARE(form.height(), 176);
    QVERIFY(form.width() > 189);
    // Equal limits mean that the window cannot be resized, which suits controls at fixed
    // positions.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.Label1->text(), QStringLiteral("Номер порта:"));
    QCOMPARE(form.Label2->text(), QStringLiteral("Скорость:"));
    QCOMPARE(form.Button1->text(), QStringLiteral("OK"));
    QCOMPARE(form.Button2->text(), QStringLiteral("Отмена"));
    QCOMPARE(form.ComboBox2->geometry(), QRect(8, 42, 156, 21));
    QCOMPARE(form.ComboBox1->geometry(), QRect(8, 88, 156, 21));
    // The buttons end where the boxes do: 8 + 75 leaves a gap of 6 before 89, and 89 + 75 = 164 =
    // 8 + 156.
    QCOMPARE(form.Button1->geometry(), QRect(8, 136, 75, 25));
    QCOMPARE(form.Button2->geometry(), QRect(89, 136, 75, 25));
    QCOMPARE(form.Label1->pos(), QPoint(8, 23));
    QCOMPARE(form.Label2->pos(), QPoint(8, 69));
    QVERIFY(form.ComboBox1->isEditable() && form.ComboBox2->isEditable());
    QCOMPARE(Items(form.ComboBox1), (QStringList{"9600", "14400", "19200", "38400", "57600", "115200"}));
    // The details line must not cover any control of the design.
    const QList<QWidget*> controls{form.Label1,    form.ComboBox2, form.Label2,
                                   form.ComboBox1, form.Button1,   form.Button2};
    QVERIFY(form.rect().contains(form.PortInfo->geometry()));
    for (QWidget* control : controls)
        QVERIFY2(!control->geometry().intersects(form.PortInfo->geometry()), qPrintable(control->objectName()));
    // The added column: wholly inside, clear of the design and of each other, every text
    // shown whole.
    QCOMPARE(form.Label3->text(), QStringLiteral("Повторы:"));
    QCOMPARE(form.Label4->text(), QStringLiteral("Сколько раз переспросить повреждённый блок"));
    QCOMPARE(form.Label5->text(), QStringLiteral("Поднять линии:"));
    QCOMPARE(form.CheckBox1->text(), QStringLiteral("DTR"));
    QCOMPARE(form.CheckBox2->text(), QStringLiteral("RTS"));
    QVERIFY(form.ComboBox3->isEditable());
    QCOMPARE(Items(form.ComboBox3), (QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    const QList<QWidget*> added{form.Label5, form.CheckBox1, form.CheckBox2, form.Label3, form.ComboBox3, form.Label4};
    for (qsizetype i = 0; i < added.size(); ++i) {
        QWidget* a = added[i];
        QVERIFY(form.rect().contains(a->geometry()));
        // The size hint of a label or check box is the room its text asks for, so a narrower one
        // would cut the text. The combo box is left out; its items are single digits.
        if (a != form.ComboBox3)
            QVERIFY2(a->sizeHint().width() <= a->width(), qPrintable(a->metaObject()->className()));
        // mid(i + 1) takes only the later controls, so each added pair is compared once and none
        // with itself. For i = 0 that is 6 design controls, the details line and 5 added ones.
        for (QWidget* control : controls + QList<QWidget*>{form.PortInfo} + added.mid(i + 1))
            QVERIFY(!control->geometry().intersects(a->geometry()));
    }
    // The retries sit beside the baud box.
    QCOMPARE(form.ComboBox3->y(), form.ComboBox1->y());
}

void TestPortDialog::initialTexts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    // A default-constructed QByteArray is null, which initialTexts() takes as the sign to write no
    // file.
    QTest::newRow("no settings.ini") << QByteArray() << "COM1"
                                     << "9600";
    QTest::newRow("saved port not in the list, baud not a number")
        << QByteArray("[Port]\r\nAddr=COM7\r\nBaudRate=abc\r\n") << "COM7"
        << "abc";
    QTest::newRow("empty values") << QByteArray("[Port]\r\nAddr=\r\nBaudRate=\r\n") << ""
                                  << "";
    QTest::newRow("typed path") << QByteArray("[port]\r\naddr=/dev/pts/4\r\nbaudrate=115200\r\n") << "/dev/pts/4"
                                << "115200";
}

// Saved texts must appear as they are, even "abc" as a rate; a bad one is refused only at OK. The
// form is never shown here, so the constructor has to fill the boxes, and the file must be written
// before it runs.
void TestPortDialog::initialTexts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, port);
    QFETCH(QString, baud);
    if (!file.isNull()) {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    Form1UnderTest form(TwoPorts(), path_, &log_);
    // A saved name outside the list, such as COM7, goes into the edit field only and adds no item.
    QCOMPARE(Items(form.ComboBox2), (QStringList{"COM3", "COM33"}));
    QCOMPARE(form.ComboBox2->currentText(), port);
    QCOMPARE(form.ComboBox1->currentText(), baud);
}

// OK does not judge the port name: COM300, which leads to no device, and an empty name are both
// saved as typed.
void TestPortDialog::okSavesAndLogs_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    QTest::newRow("listed port, listed rate") << "COM33"
                                              << "19200";
    QTest::newRow("typed name and rate") << "COM300"
                                         << "4800";
    QTest::newRow("typed device path") << "/dev/ttyUSB0"
                                       << "115200";
    QTest::newRow("empty port box") << ""
                                    << "9600";
}

void TestPortDialog::okSavesAndLogs()
{
    QFETCH(QString, port);
    QFETCH(QString, baud);
    Form1UnderTest form(TwoPorts(), path_, &log_);
    // The same form is used twice, so nothing left over from the first OK may disturb the second.
    for (int showing = 1; showing <= 2; ++showing) {
        form.show();
        form.ComboBox2->setEditText(port);
        form.ComboBox1->setEditText(baud);
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QVERIFY(form.errors.isEmpty());
        const SettingsStore store(path_);
        // The default "none" tells a missing key from an empty value, which the row with the empty
        // port box depends on.
        QCOMPARE(store.ReadString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("none")), port);
        QCOMPARE(store.ReadString(QStringLiteral("Port"), QStringLiteral("BaudRate"), QStringLiteral("none")), baud);
        // The same values again: rewritten, and the port logged once more.
        QCOMPARE(log_.size(), showing);
        QCOMPARE(log_.last(), QStringLiteral("Выбран порт ") + port);
    }
    // The whole file is compared: two saves leave one section with each key once, and the
    // untouched retries and lines add no keys.
    QCOMPARE(ReadBytes(path_), QStringLiteral("[Port]\r\nAddr=%1\r\nBaudRate=%2\r\n").arg(port, baud).toLatin1());
}

void TestPortDialog::badBaudRateRefused_data()
{
    QTest::addColumn<QString>("baud");
    QTest::newRow("letters") << "abc";
    QTest::newRow("zero") << "0";
    QTest::newRow("negative") << "-5";
    QTest::newRow("plus sign") << "+9600";
    QTest::newRow("blank inside") << "96 00";
    QTest::newRow("fraction") << "9600.5";
    QTest::newRow("decimal comma") << "9600,5";
    // 0x2580 is 9600, a usable rate. It is the notation that is refused, since only decimal digits
    // are taken.
    QTest::newRow("hexadecimal") << "0x2580";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "   ";
    // One more than the largest 32-bit int. baudRateSavedAsNumber() covers 2147483647, which is
    // still accepted.
    QTest::newRow("beyond int") << "2147483648";
    QTest::newRow("digits then letters") << "9600baud";
}

// One form goes through a refused OK and then a successful one, so a refusal must leave the dialog
// usable.
void TestPortDialog::badBaudRateRefused()
{
    QFETCH(QString, baud);
    const QByteArray saved = "[Port]\r\nAddr=COM3\r\nBaudRate=19200\r\n";
    {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    Form1UnderTest form(TwoPorts(), path_, &log_);
    form.show();
    form.ComboBox2->setEditText(QStringLiteral("COM33"));
    form.ComboBox1->setEditText(baud);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Refused with a message naming the text; the dialog stays, nothing is written or logged.
    QCOMPARE(form.errors.size(), 1);
    // The text is quoted exactly as typed, blanks included: three blanks must appear as three
    // blanks between the quotation marks.
    QVERIFY2(form.errors[0].contains(QStringLiteral("«%1»").arg(baud)), qPrintable(form.errors[0]));
    QVERIFY(form.errors[0].contains(QStringLiteral("целое положительное число")));
    QVERIFY(form.isVisible());
    QCOMPARE(form.ComboBox1->currentText(), baud);
    // The port box was changed to COM33 as well. An unchanged file shows that the rate is checked
    // before Addr is written, so a bad rate cannot leave half of the settings saved.
    QCOMPARE(ReadBytes(path_), saved);
    QVERIFY(log_.isEmpty());

    // Put right, the same OK saves.
    form.ComboBox1->setEditText(QStringLiteral("57600"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Still the one message from the first click; the second OK added none.
    QCOMPARE(form.errors.size(), 1);
    QVERIFY(!form.isVisible());
    QCOMPARE(ReadBytes(path_), QByteArray("[Port]\r\nAddr=COM33\r\nBaudRate=57600\r\n"));
}

// Texts that are accepted but tidied: blanks around the number and leading zeros are dropped
// before saving, so "09600" becomes 9600.
void TestPortDialog::baudRateSavedAsNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("listed") << "115200"
                            << "115200";
    QTest::newRow("typed, unlisted") << "4800"
                                     << "4800";
    QTest::newRow("blanks around") << " 19200 "
                                   << "19200";
    QTest::newRow("leading zero") << "09600"
                                  << "9600";
    QTest::newRow("largest int") << "2147483647"
                                 << "2147483647";
    QTest::newRow("one") << "1"
                         << "1";
}

void TestPortDialog::baudRateSavedAsNumber()
{
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    Form1UnderTest form(TwoPorts(), path_, &log_);
    form.show();
    form.ComboBox1->setEditText(typed);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.errors.isEmpty());
    QVERIFY(!form.isVisible());
    const SettingsStore store(path_);
    QCOMPARE(store.ReadString(QStringLiteral("Port"), QStringLiteral("BaudRate"), QString()), saved);
    // What the download reads is the number typed.
    QCOMPARE(store.ReadInteger(QStringLiteral("Port"), QStringLiteral("BaudRate"), -1), saved.toInt());
    // The box takes over the tidied text too, so after " 19200 " it shows what the file holds.
    QCOMPARE(form.ComboBox1->currentText(), saved);
}

void TestPortDialog::cancelSavesNothing_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
}

// Both ways out must act alike: the form closes, and neither the file nor the log changes.
void TestPortDialog::cancelSavesNothing()
{
    QFETCH(bool, closeBox);
    const QByteArray saved = "[Port]\r\nAddr=COM3\r\nBaudRate=9600\r\n";
    {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    Form1UnderTest form(TwoPorts(), path_, &log_);
    form.show();
    // Both edits are values that OK would accept, so only the way of closing can be what prevents
    // the save.
    form.ComboBox2->setEditText(QStringLiteral("COM9"));
    form.ComboBox1->setEditText(QStringLiteral("57600"));
    if (closeBox)
        form.close();
    else
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(ReadBytes(path_), saved);
    QVERIFY(log_.isEmpty());
    // The next showing shows the unsaved edits.
    form.show();
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("COM9"));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("57600"));
}

void TestPortDialog::writeFailureKeepsDialogOpen_data()
{
    QTest::addColumn<bool>("firstWriteFails");
    QTest::newRow("Addr refused") << true;
    QTest::newRow("BaudRate refused, Addr kept") << false;
}

// OK writes Addr first and BaudRate second, and either write can fail. The first is made to fail
// by a folder in the file's place, the second by a limit on the file size.
void TestPortDialog::writeFailureKeepsDialogOpen()
{
    QFETCH(bool, firstWriteFails);
    QString path = path_;
    if (firstWriteFails) {
        path = dir_.filePath(QStringLiteral("taken/settings.ini"));
        // This makes a folder named settings.ini. Opening a folder for writing fails whatever the
        // user's rights are, so the row does not depend on permissions.
        QVERIFY(QDir().mkpath(path));
    }
    Form1UnderTest form(TwoPorts(), path, &log_);
    form.show();
    form.ComboBox2->setEditText(QStringLiteral("COM5"));
    form.ComboBox1->setEditText(QStringLiteral("19200"));
    {
        // "[Port]\r\nAddr=COM5\r\n" fits in 25 bytes; with the BaudRate line it does not.
        FileSizeLimit limit(25);
        // The section line and Addr take 8 + 11 = 19 bytes; the 16 of the BaudRate line would make
        // 35. So the first write passes the limit of 25 and the second does not.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    }
    // Exactly one message in both rows, so a refused Addr must not be followed by a second
    // complaint about BaudRate.
    QCOMPARE(form.errors, QStringList{QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath()});
    QVERIFY(form.isVisible());
    QVERIFY(log_.isEmpty());
    // The Addr already written is not taken back. The file must also be whole, with its 19 bytes
    // and no piece of the BaudRate line cut off at the limit.
    if (!firstWriteFails)
        QCOMPARE(ReadBytes(path), QByteArray("[Port]\r\nAddr=COM5\r\n"));
}

void TestPortDialog::extrasInitialState_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("retries");
    QTest::addColumn<bool>("dtr");
    QTest::addColumn<bool>("rts");
    QTest::newRow("none saved") << QByteArray("[Port]\r\nAddr=COM3\r\n") << "0" << false << false;
    QTest::newRow("all saved") << QByteArray("[Port]\r\nRetries=3\r\nDtr=1\r\nRts=1\r\n") << "3" << true << true;
    QTest::newRow("lines low") << QByteArray("[port]\r\ndtr=0\r\nRTS=0\r\n") << "0" << false << false;
    // Shown as written, to be put right before OK saves; a line not 1 is low.
    QTest::newRow("not numbers") << QByteArray("[Port]\r\nRetries=often\r\nDtr=yes\r\nRts=2\r\n") << "often" << false
                                 << false;
}

// The retries box shows the saved text itself, "often" included, although ReadDownloadSettings
// turns a text that is no number into 0.
void TestPortDialog::extrasInitialState()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, retries);
    QFETCH(bool, dtr);
    QFETCH(bool, rts);
    {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    Form1UnderTest form(TwoPorts(), path_, &log_);
    QCOMPARE(form.ComboBox3->currentText(), retries);
    QCOMPARE(form.CheckBox1->isChecked(), dtr);
    QCOMPARE(form.CheckBox2->isChecked(), rts);
}

void TestPortDialog::extrasSaved_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("retries");
    QTest::addColumn<bool>("dtr");
    QTest::addColumn<bool>("rts");
    QTest::addColumn<QByteArray>("after");
    // What a save without a settings.ini leaves when the retries are 0 and both lines low. The
    // rows below append the further keys in the order they are written.
    const QByteArray head = "[Port]\r\nAddr=COM33\r\nBaudRate=9600\r\n";
    // Keys the file lacks are added only when they say more than their absence.
    QTest::newRow("defaults, none saved") << QByteArray() << "0" << false << false << head;
    QTest::newRow("retries") << QByteArray() << "2" << false << false << head + "Retries=2\r\n";
    QTest::newRow("retries with blanks") << QByteArray() << " 9 " << false << false << head + "Retries=9\r\n";
    QTest::newRow("dtr raised") << QByteArray() << "0" << true << false << head + "Dtr=1\r\n";
    QTest::newRow("both raised, retries")
        << QByteArray() << "1" << true << true << head + "Retries=1\r\nDtr=1\r\nRts=1\r\n";
    // Keys the file has are kept up to date, back to 0 too.
    QTest::newRow("back to defaults")
        << QByteArray("[Port]\r\nRetries=4\r\nDtr=1\r\nRts=1\r\n") << "0" << false << false
        << QByteArray("[Port]\r\nRetries=0\r\nDtr=0\r\nRts=0\r\nAddr=COM33\r\nBaudRate=9600\r\n");
}

// Compares the file byte for byte, then reads it back as a download would. Keys already in the
// file keep their place and new ones follow, so in the last row Addr and BaudRate come after
// Retries, Dtr and Rts.
void TestPortDialog::extrasSaved()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, retries);
    QFETCH(bool, dtr);
    QFETCH(bool, rts);
    QFETCH(QByteArray, after);
    if (!before.isEmpty()) {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    Form1UnderTest form(TwoPorts(), path_, &log_);
    form.show();
    form.ComboBox2->setEditText(QStringLiteral("COM33"));
    form.ComboBox1->setEditText(QStringLiteral("9600"));
    form.ComboBox3->setEditText(retries);
    form.CheckBox1->setChecked(dtr);
    form.CheckBox2->setChecked(rts);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QVERIFY(form.errors.isEmpty());
    QVERIFY(!form.isVisible());
    QCOMPARE(ReadBytes(path_), after);
    QCOMPARE(log_, QStringList{QStringLiteral("Выбран порт COM33")});
    // What the download reads back.
    const DownloadSettings read = ReadDownloadSettings(path_);
    // The row " 9 " is typed with blanks but saved as 9, so the expected text is trimmed as well.
    QCOMPARE(read.retries, retries.trimmed().toInt());
    // A line left low in a new file gets no key and reads back as absent; value_or makes that
    // equal to an unchecked box.
    QCOMPARE(read.dtr.value_or(false), dtr);
    QCOMPARE(read.rts.value_or(false), rts);
}

void TestPortDialog::badRetriesRefused_data()
{
    QTest::addColumn<QString>("retries");
    // One more than 9, the largest value allowed.
    QTest::newRow("ten") << "10";
    QTest::newRow("negative") << "-1";
    QTest::newRow("plus sign") << "+1";
    QTest::newRow("letters") << "twice";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks only") << "  ";
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("hexadecimal") << "0x3";
    // Stricter than the rate, where a leading zero is merely dropped: here the text must be a
    // single digit.
    QTest::newRow("leading zero") << "03";
    // U+0663 is the Arabic-Indic digit three. Unicode counts it as a digit, so a check by
    // character class would let it through; only 0 to 9 may pass.
    QTest::newRow("another script's digit") << QString(QChar(0x0663));
}

void TestPortDialog::badRetriesRefused()
{
    QFETCH(QString, retries);
    const QByteArray saved = "[Port]\r\nAddr=COM3\r\nBaudRate=19200\r\nRetries=1\r\n";
    {
        QFile f(path_);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(saved);
    }
    Form1UnderTest form(TwoPorts(), path_, &log_);
    form.show();
    // Keyboard focus exists only in an active window, so the focus check further down needs this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.ComboBox2->setEditText(QStringLiteral("COM33"));
    form.ComboBox3->setEditText(retries);
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    // Refused before anything is written, naming the text; the box has the focus.
    QCOMPARE(form.errors.size(), 1);
    QVERIFY2(form.errors[0].contains(QStringLiteral("«%1»").arg(retries)), qPrintable(form.errors[0]));
    QVERIFY(form.errors[0].contains(QStringLiteral("от 0 до 9")));
    QVERIFY(form.isVisible());
    // In an editable combo box the focus may rest on the box or on the line edit inside it; either
    // will do.
    QVERIFY(form.ComboBox3->hasFocus() || form.ComboBox3->isAncestorOf(QApplication::focusWidget()));
    // COM33 was typed too and is not in the file, so the retries are checked before the first
    // write, like the rate.
    QCOMPARE(ReadBytes(path_), saved);
    QVERIFY(log_.isEmpty());

    form.ComboBox3->setEditText(QStringLiteral("5"));
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(form.errors.size(), 1);
    QVERIFY(!form.isVisible());
    // The rate was never touched: the 19200 comes from the box, which the constructor filled from
    // this file.
    QCOMPARE(ReadBytes(path_), QByteArray("[Port]\r\nAddr=COM33\r\nBaudRate=19200\r\nRetries=5\r\n"));
}

void TestPortDialog::tabOrder()
{
    Form1UnderTest form(TwoPorts(), path_, &log_);
    // The expected order. The baud box comes before the port box although it stands below it, at y
    // 88 against 42.
    const QList<QWidget*> controls{form.ComboBox1, form.ComboBox2, form.ComboBox3, form.CheckBox1,
                                   form.CheckBox2, form.Button1,   form.Button2};
    // Walk the focus chain from the baud box; a box's own line edit belongs to the box.
    QList<QWidget*> order;
    QWidget* w = form.ComboBox1;
    // The focus chain is a ring. The walk ends when it is back at the baud box or has found all
    // seven controls; one that Tab cannot reach is missing from the order and fails the
    // comparison. The test comes last in the loop so that the starting box itself is recorded.
    do {
        for (QWidget* control : controls) {
            // A combo box and its line edit can both turn up in the chain, so a control is entered
            // only at its first widget that accepts Tab.
            if ((w == control || control->isAncestorOf(w)) && (w->focusPolicy() & Qt::TabFocus)
                && !order.contains(control))
                order << control;
        }
        w = w->nextInFocusChain();
    } while (w != form.ComboBox1 && order.size() < controls.size());
    QCOMPARE(order, controls);

    // The chain gives only the order, so the form is also shown to see that the focus starts in
    // the baud box.
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.ComboBox1->hasFocus() || form.ComboBox1->isAncestorOf(QApplication::focusWidget()));
}

// The same summary is wanted in two places: as the tooltip of a list item and, for whatever is in
// the port box, as the tooltip of the details line. The latter must follow each edit without a
// click.
void TestPortDialog::portDetails()
{
    Form1UnderTest form(TwoPorts(), path_, &log_);
    QCOMPARE(form.ComboBox2->itemData(1, Qt::ToolTipRole).toString(),
             QStringLiteral("/dev/ttyUSB0, FT232R USB UART, USB 0403:6001"));
    QCOMPARE(form.ComboBox2->itemData(0, Qt::ToolTipRole).toString(), QStringLiteral("/dev/ttyS2, 16550A"));
    // The list texts stay the COM names.
    QCOMPARE(form.ComboBox2->itemText(1), QStringLiteral("COM33"));

    // A typed text finds its port by the COM name in any letter case or, in the next step, by the
    // device path.
    form.ComboBox2->setEditText(QStringLiteral("com33"));
    QCOMPARE(form.PortInfo->toolTip(), QStringLiteral("/dev/ttyUSB0, FT232R USB UART, USB 0403:6001"));
    form.ComboBox2->setEditText(QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(form.PortInfo->toolTip(), QStringLiteral("/dev/ttyUSB0, FT232R USB UART, USB 0403:6001"));
    // A name the probe did not find: where it would lead.
    form.ComboBox2->setEditText(QStringLiteral("COM2"));
    QCOMPARE(form.PortInfo->toolTip(), QStringLiteral("/dev/ttyS1"));
    // COM300 is a valid name without a device, so there is nothing to show, not even a text left
    // from COM2.
    form.ComboBox2->setEditText(QStringLiteral("COM300"));
    QCOMPARE(form.PortInfo->toolTip(), QString());
}

// A USB adapter listed by its stable name: the name is the item and what OK saves; the
// kernel device and the adapter are shown beside it; the list opens wide enough for it.
void TestPortDialog::stableNames()
{
    const QString stable = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
    PortListResult probe = TwoPorts();
    // The name changes both here and in the list below, so that the item and its details still
    // belong to the same port.
    probe.details[1].name = stable;
    probe.details[1].manufacturer = QStringLiteral("FTDI");
    probe.listed = {QStringLiteral("COM3"), stable};
    Form1UnderTest form(probe, path_, &log_);
    QCOMPARE(Items(form.ComboBox2), probe.listed);
    // The manufacturer stands between the description and the USB ids. In TwoPorts() it is empty
    // and leaves no gap in the text.
    const QString summary = QStringLiteral("/dev/ttyUSB0, FT232R USB UART, FTDI, USB 0403:6001");
    QCOMPARE(form.ComboBox2->itemData(1, Qt::ToolTipRole).toString(), summary);
    // Measured with the box's own font, so the check holds whatever font the test machine uses.
    QVERIFY(form.ComboBox2->view()->minimumWidth() > form.ComboBox2->fontMetrics().horizontalAdvance(stable));
    // Picks the item as a user would from the list, in place of typing it; the stable name must
    // then be the edit text.
    form.ComboBox2->setCurrentIndex(1);
    QCOMPARE(form.ComboBox2->currentText(), stable);
    QCOMPARE(form.PortInfo->toolTip(), summary);
    form.show();
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    QCOMPARE(SettingsStore(path_).ReadString(QStringLiteral("Port"), QStringLiteral("Addr"), QString()), stable);
    QCOMPARE(log_, QStringList{QStringLiteral("Выбран порт ") + stable});
}

void TestPortDialog::refusedWriteDuringProbe()
{
    // settings.ini cannot be written (its place is a folder): the probe's rebuild is
    // refused, the message reaches the caller and the list is still the ports found.
    const QString path = dir_.filePath(QStringLiteral("readonly/settings.ini"));
    QVERIFY(QDir().mkpath(path));
    // A pseudo-terminal gives the probe a device that really opens, without serial hardware. It
    // has to stay open while the port list is rebuilt.
    PseudoTerminal pty;
    QVERIFY(pty.IsOpen());
    SerialPortFacts facts;
    facts.device = pty.Device();
    SettingsStore store(path);
    // The rebuild happens before the form exists, so its failure can reach the dialog only inside
    // the result.
    const PortListResult probe =
        RebuildPortList(store, ProbeSource{{{QStringLiteral("COM4"), pty.Device()}}, {facts}, TryOpenExclusive});

    Form1UnderTest form(probe, path, &log_);
    // The message is read from ProbeError() and not from the recorded errors, because it was there
    // before any click.
    QCOMPARE(form.ProbeError(), QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath());
    QCOMPARE(Items(form.ComboBox2), QStringList{QStringLiteral("COM4")});
    // With no file to read, the boxes show the defaults. The one port found, COM4, is offered but
    // not chosen in place of COM1.
    QCOMPARE(form.ComboBox2->currentText(), QStringLiteral("COM1"));
    QCOMPARE(form.ComboBox1->currentText(), QStringLiteral("9600"));
}

// The dialog is made of widgets, which need the QApplication this macro creates; the variant
// without a GUI would not do.
QTEST_MAIN(TestPortDialog)
#include "test_port_dialog.moc"
