// The settings store against settings.ini files as bytes on disk.
#include "settings/IniInteger.h"
#include "settings/SettingsStore.h"
#include "tests/support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The encoder is looked up by name because windows-1251 is not one of the encodings that
// QStringConverter lists in its enum.
QByteArray Cp1251(const QString& text) { return QStringEncoder("windows-1251").encode(text); }

// A file that cannot be opened gives a null array. QByteArray compares null and empty as equal, so
// a caller that must tell a missing file from an empty one has to check for existence separately.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Replaces the whole file, and the bytes are on disk when the function returns, as the QFile is
// closed by its destructor. A failed check here is recorded as a test failure but leaves this
// helper only; the calling test function goes on.
void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Tested with isNull(), not isEmpty(), so that an empty file could still be told from no file.
const QByteArray kNoFile;  // a null array: no file before (or after) the operation

}  // namespace

class TestSettingsStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each test function and again before each data row, so every row
    // starts without a settings.ini. The result of remove is ignored because the file is often not
    // there.
    void init()
    {
        QVERIFY(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("settings.ini"));
        QFile::remove(path_);
    }

    void operations_data();
    void operations();
    void parseInteger_data();
    void parseInteger();
    void cyrillicRoundTrip();
    void readsOtherEncodings_data();
    void readsOtherEncodings();
    void loneSurrogateStable();
    void unencodableValueKept();
    void refusedWrite_data();
    void refusedWrite();
    void interruptedWriteLeavesOldFile();
    void filePath();
    void fileLocation_data();
    void fileLocation();

private:
    // Lives as long as the test object. Only settings.ini is cleared between rows; other files and
    // folders made in here stay for later rows.
    QTemporaryDir dir_;
    QString path_;
};

// One operation on a file given as bytes; the result and the file afterwards.
// op: "str" ReadString(section, key, arg), "int" ReadInteger(section, key, 9600),
// "sec" ReadSection(section) joined with '|', "write" WriteString(section, key, arg),
// "erase" EraseSection(section).
void TestSettingsStore::operations_data()
{
    // A null "before" means that the file does not exist at the start, and a null "after" that it
    // must not exist at the end. Columns that an operation does not use are left as empty strings.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("arg");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QByteArray>("after");

    const QByteArray port = "[Port]\r\nAddr=COM3\r\nBaudRate=19200\r\n";
    // Reads: the file is never changed by them.
    QTest::newRow("missing file: text default") << kNoFile << "str"
                                                << "Port"
                                                << "Addr"
                                                << "COM1"
                                                << "COM1" << kNoFile;
    QTest::newRow("missing file: integer default") << kNoFile << "int"
                                                   << "Port"
                                                   << "BaudRate"
                                                   << ""
                                                   << "9600" << kNoFile;
    QTest::newRow("missing file: no section") << kNoFile << "sec"
                                              << "COM-ports"
                                              << ""
                                              << ""
                                              << "" << kNoFile;
    // The default is handed back as given, Cyrillic included, without passing through the file's
    // encoding.
    QTest::newRow("missing section") << port << "str"
                                     << "type"
                                     << "ulo"
                                     << "Неизвестно"
                                     << "Неизвестно" << port;
    QTest::newRow("missing key") << port << "str"
                                 << "Port"
                                 << "Parity"
                                 << "N"
                                 << "N" << port;
    QTest::newRow("value") << port << "str"
                           << "Port"
                           << "Addr"
                           << "COM1"
                           << "COM3" << port;
    // The default stands in for a missing key only. A key that is present with nothing after the
    // equals sign has a value, and that value is empty.
    QTest::newRow("empty value is empty, not the default") << QByteArray("[Port]\r\nAddr=\r\n") << "str"
                                                           << "Port"
                                                           << "Addr"
                                                           << "COM1"
                                                           << "" << QByteArray("[Port]\r\nAddr=\r\n");
    // Section and key names are matched without regard to case, in reads here and in writes and
    // erases below.
    QTest::newRow("names in another case") << QByteArray("[PORT]\r\naddr=COM4\r\n") << "str"
                                           << "Port"
                                           << "Addr"
                                           << "COM1"
                                           << "COM4" << QByteArray("[PORT]\r\naddr=COM4\r\n");
    // Spaces inside the brackets and around the key are ignored. The line is split at the first
    // "=" only, so "  a=b \t" is trimmed to "a=b" and keeps its own equals sign.
    QTest::newRow("value trimmed after the first equals sign")
        << QByteArray("[ Port ]\r\n  Addr =  a=b \t\r\n") << "str"
        << "Port"
        << "Addr"
        << ""
        << "a=b" << QByteArray("[ Port ]\r\n  Addr =  a=b \t\r\n");
    // The search for a key ends at the next section header, so an empty [Port] gives the default
    // although an Addr follows later in the file.
    QTest::newRow("key in the next section is not ours") << QByteArray("[Port]\r\n[type]\r\nAddr=COM9\r\n") << "str"
                                                         << "Port"
                                                         << "Addr"
                                                         << "COM1"
                                                         << "COM1" << QByteArray("[Port]\r\n[type]\r\nAddr=COM9\r\n");
    QTest::newRow("LF line ends") << QByteArray("[Port]\nAddr=COM6\n") << "str"
                                  << "Port"
                                  << "Addr"
                                  << ""
                                  << "COM6" << QByteArray("[Port]\nAddr=COM6\n");
    // Of two sections with the same name, the read takes its value from the first, so COM2 wins
    // over COM8.
    QTest::newRow("first of a duplicated section")
        << QByteArray("[Port]\r\nAddr=COM2\r\n[Port]\r\nAddr=COM8\r\n") << "str"
        << "Port"
        << "Addr"
        << ""
        << "COM2" << QByteArray("[Port]\r\nAddr=COM2\r\n[Port]\r\nAddr=COM8\r\n");
    QTest::newRow("integer") << port << "int"
                             << "Port"
                             << "BaudRate"
                             << ""
                             << "19200" << port;
    QTest::newRow("integer: abc") << QByteArray("[Port]\r\nBaudRate=abc\r\n") << "int"
                                  << "Port"
                                  << "BaudRate"
                                  << ""
                                  << "9600" << QByteArray("[Port]\r\nBaudRate=abc\r\n");
    QTest::newRow("integer: 0x2580") << QByteArray("[Port]\r\nBaudRate=0x2580\r\n") << "int"
                                     << "Port"
                                     << "BaudRate"
                                     << ""
                                     << "9600" << QByteArray("[Port]\r\nBaudRate=0x2580\r\n");
    // The dollar sign marks hexadecimal: 4 * 4096 + 11 * 256 = 19200, which differs from the
    // default of 9600 and so shows that the value was parsed.
    QTest::newRow("integer: $4B00") << QByteArray("[Port]\r\nBaudRate=$4B00\r\n") << "int"
                                    << "Port"
                                    << "BaudRate"
                                    << ""
                                    << "19200" << QByteArray("[Port]\r\nBaudRate=$4B00\r\n");
    // Unlike the text reader, the integer reader falls back to the default here, because an empty
    // value holds no number.
    QTest::newRow("integer: empty") << QByteArray("[Port]\r\nBaudRate=\r\n") << "int"
                                    << "Port"
                                    << "BaudRate"
                                    << ""
                                    << "9600" << QByteArray("[Port]\r\nBaudRate=\r\n");
    // The text reader does not judge the value: what the integer reader refuses is still returned
    // as it stands.
    QTest::newRow("text reader of a bad integer") << QByteArray("[Port]\r\nBaudRate=abc\r\n") << "str"
                                                  << "Port"
                                                  << "BaudRate"
                                                  << "9600"
                                                  << "abc" << QByteArray("[Port]\r\nBaudRate=abc\r\n");
    // Only keys are returned, in file order and without their values. A comment, a line without
    // "=" and a blank line are passed over and do not end the section; the [Port] header does.
    QTest::newRow("section in file order, comments and junk skipped")
        << QByteArray(
               "[COM-ports]\r\nCOM3=3\r\n; note\r\njunk line\r\n\r\nCOM10=10\r\nCOM1=1\r\n[Port]\r\nAddr=COM1\r\n")
        << "sec"
        << "com-PORTS"
        << ""
        << ""
        << "COM3|COM10|COM1"
        << QByteArray(
               "[COM-ports]\r\nCOM3=3\r\n; note\r\njunk line\r\n\r\nCOM10=10\r\nCOM1=1\r\n[Port]\r\nAddr=COM1\r\n");

    // Writes.
    QTest::newRow("write creates the file") << kNoFile << "write"
                                            << "Port"
                                            << "Addr"
                                            << "COM2"
                                            << "" << QByteArray("[Port]\r\nAddr=COM2\r\n");
    // Only the text after "=" changes. The file's own spelling, [port] and ADDR, wins over the
    // spelling in the call.
    QTest::newRow("write replaces in place, keeps the key's spelling and comments")
        << QByteArray("; made by hand\r\n[port]\r\nADDR=COM1\r\nBaudRate=9600\r\n") << "write"
        << "Port"
        << "Addr"
        << "COM5"
        << "" << QByteArray("; made by hand\r\n[port]\r\nADDR=COM5\r\nBaudRate=9600\r\n");
    // The key goes right after Addr, before the comment and the blank line, so that it stays with
    // its section's keys and the comment stays next to what follows it.
    QTest::newRow("new key after the last key of its section")
        << QByteArray("[Port]\r\nAddr=COM1\r\n; about type\r\n\r\n[type]\r\nulo=X\r\n") << "write"
        << "Port"
        << "BaudRate"
        << "19200"
        << "" << QByteArray("[Port]\r\nAddr=COM1\r\nBaudRate=19200\r\n; about type\r\n\r\n[type]\r\nulo=X\r\n");
    // With no key to follow, the new line goes directly under the header and the blank line still
    // separates the sections.
    QTest::newRow("new key in a section without keys")
        << QByteArray("[Port]\r\n\r\n[type]\r\nulo=X\r\n") << "write"
        << "Port"
        << "Addr"
        << "COM1"
        << "" << QByteArray("[Port]\r\nAddr=COM1\r\n\r\n[type]\r\nulo=X\r\n");
    // A blank line is put before the new section, whereas a newly created file starts with the
    // header at once.
    QTest::newRow("new section at the end of the file")
        << QByteArray("[type]\r\nulo=X\r\n") << "write"
        << "Port"
        << "Addr"
        << "COM2"
        << "" << QByteArray("[type]\r\nulo=X\r\n\r\n[Port]\r\nAddr=COM2\r\n");
    // A write saves the whole file with CRLF endings, so the existing LF line is converted too,
    // and the unfinished last line is ended before the new key is added. Without that the two
    // would run together.
    QTest::newRow("LF file and a last line without an ending")
        << QByteArray("[Port]\nAddr=COM1") << "write"
        << "Port"
        << "BaudRate"
        << "4800"
        << "" << QByteArray("[Port]\r\nAddr=COM1\r\nBaudRate=4800\r\n");
    // Writing an empty value keeps the key, so a later read gives an empty string rather than the
    // default.
    QTest::newRow("empty value written as it is") << port << "write"
                                                  << "Port"
                                                  << "Addr"
                                                  << ""
                                                  << "" << QByteArray("[Port]\r\nAddr=\r\nBaudRate=19200\r\n");
    // The CR LF pair becomes a single space. Written as it is, the text after it would form a line
    // of its own and be read back as a BaudRate key.
    QTest::newRow("line breaks in a value cannot add keys") << kNoFile << "write"
                                                            << "Port"
                                                            << "Addr"
                                                            << "COM1\r\nBaudRate=1"
                                                            << "" << QByteArray("[Port]\r\nAddr=COM1 BaudRate=1\r\n");

    // Erase.
    QTest::newRow("erase") << QByteArray("[A]\r\nk=1\r\n[COM-ports]\r\nCOM1=1\r\nCOM2=2\r\n[B]\r\nj=2\r\n") << "erase"
                           << "com-ports"
                           << ""
                           << ""
                           << "" << QByteArray("[A]\r\nk=1\r\n[B]\r\nj=2\r\n");
    // Reads use the first copy of a section, so removing just that one would bring the second
    // copy's COM9 to life.
    QTest::newRow("erase every copy of a duplicated section")
        << QByteArray("[COM-ports]\r\nCOM1=1\r\n[A]\r\nk=1\r\n[COM-ports]\r\nCOM9=9\r\n") << "erase"
        << "COM-ports"
        << ""
        << ""
        << "" << QByteArray("[A]\r\nk=1\r\n");
    QTest::newRow("erase a missing section leaves the file") << port << "erase"
                                                             << "COM-ports"
                                                             << ""
                                                             << ""
                                                             << "" << port;
    // Having nothing to erase counts as success, and no empty file is left behind.
    QTest::newRow("erase in a missing file creates none") << kNoFile << "erase"
                                                          << "COM-ports"
                                                          << ""
                                                          << ""
                                                          << "" << kNoFile;
}

// Runs one row: puts the starting bytes in place, performs the operation, then checks the returned
// text, the error string and the file.
void TestSettingsStore::operations()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, op);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, arg);
    QFETCH(QString, result);
    QFETCH(QByteArray, after);

    if (!before.isNull())
        WriteBytes(path_, before);
    SettingsStore store(path_);
    QString got;
    // A marker that every operation must leave alone: each one here succeeds, and success must not
    // write to the error string, not even to clear it.
    QString error = QStringLiteral("untouched");
    if (op == QLatin1String("str"))
        got = store.ReadString(section, key, arg);
    else if (op == QLatin1String("int"))
        got = QString::number(store.ReadInteger(section, key, 9600));
    else if (op == QLatin1String("sec"))
        got = store.ReadSection(section).join(QLatin1Char('|'));
    else if (op == QLatin1String("write"))
        QVERIFY(store.WriteString(section, key, arg, &error));
    else if (op == QLatin1String("erase"))
        QVERIFY(store.EraseSection(section, &error));
    else
        QFAIL("unknown op");

    // For writes and erases got is still null, which QString treats as equal to the empty expected
    // result.
    QCOMPARE(got, result);
    QCOMPARE(error, QStringLiteral("untouched"));
    // Existence is compared separately because ReadBytes returns an empty array for a missing
    // file, which would match an empty one.
    QCOMPARE(QFileInfo::exists(path_), !after.isNull());
    // Also done after reads, which proves that reading does not rewrite or normalize the file.
    QCOMPARE(ReadBytes(path_), after);
}

void TestSettingsStore::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    // Used only when valid is true; the refused rows carry 0 as a filler.
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "9600" << true << 9600;
    QTest::newRow("leading spaces and plus") << " +12" << true << 12;
    QTest::newRow("minus") << "-5" << true << -5;
    // 2 * 4096 + 5 * 256 + 8 * 16 = 9600.
    QTest::newRow("0x") << "0x2580" << true << 9600;
    QTest::newRow("0X") << "0X1f" << true << 31;
    QTest::newRow("dollar") << "$10" << true << 16;
    QTest::newRow("x") << "x1F" << true << 31;
    // The sign comes before the prefix and applies to the whole number: hexadecimal 10 is 16, so
    // the result is -16.
    QTest::newRow("X with sign") << "-X10" << true << -16;
    // The magnitude 2147483648 is one more than the largest int, so the range check has to take
    // the sign into account. The same digits without the minus are refused below.
    QTest::newRow("int min") << "-2147483648" << true << int(INT32_MIN);
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("trailing letters") << "12abc" << false << 0;
    // Spaces are accepted in front but not behind. Values from the settings file are trimmed
    // before they get this far, as the store's own rows show.
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("decimal point") << "96.0" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("sign alone") << "-" << false << 0;
    QTest::newRow("prefix alone") << "0x" << false << 0;
    QTest::newRow("space after sign") << "- 5" << false << 0;
    // Letters count as digits only after a hexadecimal prefix; "12f" is not cut short to 12
    // either.
    QTest::newRow("hex digit in decimal") << "12f" << false << 0;
    QTest::newRow("too large") << "2147483648" << false << 0;
    // This is 2 to the power of 32, which would wrap round to 0 in 32-bit arithmetic, so the
    // overflow has to be noticed and not merely truncated.
    QTest::newRow("too large hex") << "$100000000" << false << 0;
}

void TestSettingsStore::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    const auto parsed = ini::ParseInteger(text);
    QCOMPARE(parsed.has_value(), valid);
    // An empty optional must not be dereferenced, so the value is compared for accepted text only.
    if (valid)
        QCOMPARE(*parsed, value);
}

// Follows a windows-1251 file through a read and two writes: first to another section, then to the
// label itself.
void TestSettingsStore::cyrillicRoundTrip()
{
    // The guillemets and the numero sign are in windows-1251 as well, so the label can be stored
    // without changing the encoding.
    const QString label = QStringLiteral("Газоанализатор ПГ-2 «№5»");
    WriteBytes(path_, "[type]\r\nulo=" + Cp1251(label) + "\r\n");
    SettingsStore store(path_);
    QCOMPARE(store.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString()), label);

    QVERIFY(store.WriteString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM2")));
    // Still windows-1251 without a byte-order mark, the label's bytes unchanged.
    QCOMPARE(ReadBytes(path_), "[type]\r\nulo=" + Cp1251(label) + "\r\n\r\n[Port]\r\nAddr=COM2\r\n");

    QVERIFY(store.WriteString(QStringLiteral("type"), QStringLiteral("ulo"), QStringLiteral("Прибор")));
    // The label is replaced where it stood, so [type] stays first and the [Port] section added by
    // the previous write is kept.
    QCOMPARE(ReadBytes(path_), "[type]\r\nulo=" + Cp1251(QStringLiteral("Прибор")) + "\r\n\r\n[Port]\r\nAddr=COM2\r\n");
    QCOMPARE(store.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString()), QStringLiteral("Прибор"));
}

void TestSettingsStore::readsOtherEncodings_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray body = QStringLiteral("[type]\r\nulo=Прибор\r\n").toUtf8();
    QTest::newRow("UTF-8 with a byte-order mark") << QByteArray("\xEF\xBB\xBF") + body;
    // Without a mark the encoding has to be told from the bytes. In windows-1251 the word starts
    // with CF F0, which is not valid UTF-8 because F0 cannot continue a sequence, so this row and
    // the next can be told apart.
    QTest::newRow("UTF-8 without a byte-order mark") << body;
    QTest::newRow("windows-1251") << Cp1251(QStringLiteral("[type]\r\nulo=Прибор\r\n"));
    const QString text = QStringLiteral("[type]\r\nulo=Прибор\r\n");
    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    // Splits each 16-bit unit by hand after the byte-order mark. For example, U+041F becomes 1F 04
    // in the little-endian array and 04 1F in the big-endian one.
    for (const QChar c : text) {
        le += char(c.unicode() & 0xFF);
        le += char(c.unicode() >> 8);
        be += char(c.unicode() >> 8);
        be += char(c.unicode() & 0xFF);
    }
    QTest::newRow("UTF-16 LE") << le;
    QTest::newRow("UTF-16 BE") << be;
}

void TestSettingsStore::loneSurrogateStable()
{
    // UTF-16 with half a surrogate pair in another section: a write elsewhere must not
    // change what that value reads as.
    QByteArray bytes("\xFF\xFE");
    const QString text = QStringLiteral("[type]\r\nulo=a") + QChar(0xD800) + QStringLiteral("b\r\n");
    // The bytes are assembled by hand so that the lone half reaches the file as it is; a text
    // encoder could replace it on the way.
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    WriteBytes(path_, bytes);
    SettingsStore store(path_);
    const QString before = store.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString());
    // The letter a, one character for the lone half, and the letter b: the half must be neither
    // dropped nor allowed to swallow its neighbour.
    QCOMPARE(before.size(), 3);
    QVERIFY(store.WriteString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM7")));
    // Compared with the earlier reading rather than a fixed string, since what matters is that the
    // rewrite does not change it.
    QCOMPARE(store.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString()), before);
}

void TestSettingsStore::readsOtherEncodings()
{
    QFETCH(QByteArray, bytes);
    WriteBytes(path_, bytes);
    QCOMPARE(SettingsStore(path_).ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString()),
             QStringLiteral("Прибор"));
}

void TestSettingsStore::unencodableValueKept()
{
    // Windows-1251 has no Latvian ā: the file goes UTF-8 with a byte-order mark rather
    // than lose the character.
    const QString label = QStringLiteral("Mērītājs Прибор");
    SettingsStore store(path_);
    QVERIFY(store.WriteString(QStringLiteral("type"), QStringLiteral("ulo"), label));
    QVERIFY(ReadBytes(path_).startsWith("\xEF\xBB\xBF"));
    // The new value is plain ASCII, but the whole file is saved again with the old label in it, so
    // the choice of encoding must depend on all the text and not just on the value being written.
    QVERIFY(store.WriteString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM1")));
    QCOMPARE(store.ReadString(QStringLiteral("type"), QStringLiteral("ulo"), QString()), label);
}

// Writes that fail for root too: the file's place is taken by a folder, or its
// folder's place by a file.
void TestSettingsStore::refusedWrite_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("erase");
    QTest::newRow("settings.ini is a folder: write") << "dir" << false;
    // Erasing in a missing file succeeds, so a folder in the file's place must not be mistaken for
    // a missing file.
    QTest::newRow("settings.ini is a folder: erase") << "dir" << true;
    QTest::newRow("its folder is a file") << "parent-file" << false;
}

void TestSettingsStore::refusedWrite()
{
    QFETCH(QString, layout);
    QFETCH(bool, erase);
    QString path;
    if (layout == QLatin1String("dir")) {
        path = dir_.filePath(QStringLiteral("taken/settings.ini"));
        // The last part of the path becomes a folder too, so settings.ini exists but is not a
        // file.
        QVERIFY(QDir().mkpath(path));
        // A file inside keeps the folder from being removed as an empty one to make room for the
        // settings file.
        WriteBytes(path + QStringLiteral("/keep"), "x");
    } else {
        WriteBytes(dir_.filePath(QStringLiteral("plain")), "x");
        path = dir_.filePath(QStringLiteral("plain/settings.ini"));
    }
    // A relative path: the message must name the file in full all the same.
    const QString relative = QDir::current().relativeFilePath(path);
    // The store gets the relative path, while the expected message below is built from the
    // absolute one.
    SettingsStore store(relative);
    QString error;
    const bool ok = erase
        ? store.EraseSection(QStringLiteral("COM-ports"), &error)
        : store.WriteString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM2"), &error);
    QVERIFY(!ok);
    QCOMPARE(error, QStringLiteral("Unable to write to ") + QFileInfo(path).absoluteFilePath());
    // A path that cannot be read as a file behaves like a missing file: the read gives the
    // default.
    QCOMPARE(store.ReadString(QStringLiteral("Port"), QStringLiteral("Addr"), QStringLiteral("COM1")),
             QStringLiteral("COM1"));
}

void TestSettingsStore::interruptedWriteLeavesOldFile()
{
    // These are 35 bytes. The write would add a blank line, the [type] header and the label line,
    // another 35 bytes, so the new text needs 70 and breaks off at the limit.
    const QByteArray old = "[Port]\r\nAddr=COM3\r\nBaudRate=19200\r\n";
    WriteBytes(path_, old);
    SettingsStore store(path_);
    QString error;
    {
        // The new text is longer than the limit: the write breaks off half-way.
        FileSizeLimit limit(old.size());
        // The block keeps the limit object alive for this write alone, so it is gone before the
        // checks that follow.
        QVERIFY(!store.WriteString(QStringLiteral("type"), QStringLiteral("ulo"), QStringLiteral("a long device label"),
                                   &error));
    }
    QCOMPARE(error, QStringLiteral("Unable to write to ") + QFileInfo(path_).absoluteFilePath());
    // The old content can survive only if the new text is not written straight over it: the file
    // must be replaced after a complete write and not before.
    QCOMPARE(ReadBytes(path_), old);
    // No temporary file left behind either.
    QCOMPARE(QDir(dir_.path()).entryList({QStringLiteral("*settings.ini*")}, QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("settings.ini")});
}

void TestSettingsStore::filePath()
{
    // The variable belongs to the whole process, so its value is kept here and put back at the end
    // for whatever runs next.
    const QByteArray saved = qgetenv("GASARCHIVE_SETTINGS");
    qputenv("GASARCHIVE_SETTINGS", path_.toLocal8Bit());
    // When the variable is set, its path is used as it is, ahead of any choice by folder.
    QCOMPARE(SettingsFilePath(), path_);
    qunsetenv("GASARCHIVE_SETTINGS");
    // Our executable's folder is writable: settings.ini goes beside it.
    QCOMPARE(SettingsFilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini"));
    // An empty saved value is treated like an unset variable, and the variable then stays unset.
    if (!saved.isEmpty())
        qputenv("GASARCHIVE_SETTINGS", saved);
}

void TestSettingsStore::fileLocation_data()
{
    QTest::addColumn<QString>("exeDir");  // "@" stands for a temporary folder of the test's own
    QTest::addColumn<bool>("iniBeside");
    QTest::addColumn<bool>("beside");  // else the user's configuration folder
    QTest::newRow("build folder") << "@/build/bin" << false << true;
    // Uses the same folder as the row before, and files in it are not removed between rows. The
    // row without a settings.ini therefore has to come first.
    QTest::newRow("build folder with its settings.ini") << "@/build/bin" << true << true;
    // Only a path that begins with /usr counts as a system folder; a usr further down does not.
    QTest::newRow("package unpacked in a temporary folder") << "@/usr/bin" << false << true;
    QTest::newRow("folder that cannot be written") << "/nonexistent/bin" << false << false;
    // Decided by location and not by write access: root could write here, yet the file still goes
    // to the configuration folder.
    QTest::newRow("/usr/bin, writable by root") << "/usr/bin" << false << false;
    QTest::newRow("/usr/local/bin") << "/usr/local/bin" << false << false;
    QTest::newRow("/opt") << "/opt/gasarchive/bin" << false << false;
    QTest::newRow("/bin") << "/bin" << false << false;
    // The rule covers the system folder itself as well as the folders below it.
    QTest::newRow("/usr itself") << "/usr" << false << false;
    // The ".." has to be resolved before the comparison: the path starts with /usr as text but
    // leads to /tmp, which is writable. The expected result still uses the path as it was given.
    QTest::newRow("a path leaving /usr") << "/usr/../tmp" << false << true;
}

void TestSettingsStore::fileLocation()
{
    QFETCH(QString, exeDir);
    QFETCH(bool, iniBeside);
    QFETCH(bool, beside);
    exeDir.replace(QLatin1Char('@'), dir_.path());
    // Folders are created only inside the temporary one. The system paths in the table are passed
    // on as they are, and the test writes nothing there.
    if (exeDir.startsWith(dir_.path())) {
        QVERIFY(QDir().mkpath(exeDir));
        if (iniBeside)
            WriteBytes(exeDir + QStringLiteral("/settings.ini"), "[Port]\r\nAddr=COM3\r\n");
    }
    // Passed in as a plain string and never created, so the result does not depend on the user who
    // runs the test.
    const QString config = QStringLiteral("/home/someone/.config");
    // The GasArchive subfolder is added in the configuration folder only; beside the executable
    // the file stands directly in its folder.
    QCOMPARE(SettingsFileLocation(exeDir, config),
             beside ? exeDir + QStringLiteral("/settings.ini") : config + QStringLiteral("/GasArchive/settings.ini"));
}

// This main creates a QCoreApplication, which filePath needs for applicationDirPath, and requires
// no display.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
