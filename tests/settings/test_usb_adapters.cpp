// USB serial adapters from a fake /dev/serial/by-id and sysfs: stable names, the device
// each leads to, maker, product, USB ids and latency timer; names that lead nowhere.
#include "FakeDeviceTree.h"
#include "settings/UsbAdapters.h"

#include <QFileInfo>
#include <QtTest>

namespace {
const QString kFtdi = QStringLiteral("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
}

// Each test builds a throwaway device tree, passes its roots to ListUsbAdapters and compares the
// result with what was put in. Expected maker, product and latency double as input for the fake
// tree, so a row states them once. The settingsKeys pair stands apart: it checks which names can
// serve as a key in an ini file.
class TestUsbAdapters : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneAdapter_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<QString>("manufacturer");
        QTest::addColumn<QString>("product");
        QTest::addColumn<int>("vendorId");  // -1: none
        QTest::addColumn<int>("productId");
        QTest::addColumn<int>("latency");  // -1: none
        // The fake sysfs holds the ids as the text "0403" and "6001", which must be read as
        // hexadecimal: 0x0403 is 1027, whereas a decimal reading would give 403.
        QTest::newRow("FTDI") << "ftdi" << true << "FTDI"
                              << "FT232R USB UART" << 0x0403 << 0x6001 << 16;
        QTest::newRow("FTDI in low-latency mode") << "ftdi-fast" << true << "FTDI"
                                                  << "FT232R USB UART" << 0x0403 << 0x6001 << 1;
        // An absent maker must come back as an empty string and must not keep the adapter off the
        // list.
        QTest::newRow("CH340 without a maker") << "ch340" << true << ""
                                               << "USB Serial" << 0x1a86 << 0x7523 << -1;
        QTest::newRow("CDC-ACM") << "acm" << true << "Arduino (www.arduino.cc)"
                                 << "Arduino Uno" << 0x2341 << 0x0043 << -1;
        // The link and its device node are enough to be listed; everything sysfs would have told
        // stays empty or unset.
        QTest::newRow("no sysfs entry") << "bare" << true << ""
                                        << "" << -1 << -1 << -1;
        QTest::newRow("adapter just pulled") << "gone" << false << ""
                                             << "" << -1 << -1 << -1;
        QTest::newRow("not a link") << "file" << false << ""
                                    << "" << -1 << -1 << -1;
    }
    void oneAdapter()
    {
        QFETCH(QString, kind);
        QFETCH(bool, listed);
        QFETCH(QString, manufacturer);
        QFETCH(QString, product);
        QFETCH(int, vendorId);
        QFETCH(int, productId);
        QFETCH(int, latency);
        FakeDeviceTree tree;
        QVERIFY(tree.IsValid());
        QString stable = kFtdi;
        QString kernel = QStringLiteral("ttyUSB0");
        if (kind == QLatin1String("ftdi") || kind == QLatin1String("ftdi-fast")) {
            // The row's latency, 16 or 1, is written into the tree and must come back unchanged.
            QVERIFY(tree.AddAdapter(stable, kernel, 2, {manufacturer, product, "0403", "6001", latency}));
        } else if (kind == QLatin1String("ch340")) {
            stable = QStringLiteral("usb-1a86_USB_Serial-if00-port0");
            kernel = QStringLiteral("ttyUSB1");
            // The missing latency goes in as nullopt here and is expected back as -1, the table's
            // mark for no value.
            QVERIFY(tree.AddAdapter(stable, kernel, 3, {QString(), product, "1a86", "7523", std::nullopt}));
        } else if (kind == QLatin1String("acm")) {
            stable = QStringLiteral("usb-Arduino__www.arduino.cc__0043_85735313233351F0F0A1-if00");
            kernel = QStringLiteral("ttyACM0");
            QVERIFY(tree.AddAdapter(stable, kernel, 4, {manufacturer, product, "2341", "0043", std::nullopt, true}));
        } else if (kind == QLatin1String("bare")) {
            QVERIFY(tree.AddNode(kernel) && tree.AddStableName(stable, kernel));
        } else if (kind == QLatin1String("gone")) {
            // No node is added, so the stable name is a link that leads nowhere.
            QVERIFY(tree.AddStableName(stable, kernel));
        } else {
            // A proper link named "other" sits beside the plain file, so this case cannot expect
            // an empty list. QFile::open creates the file but no missing folders, so serial/by-id
            // has to exist by the time it is called.
            QVERIFY(tree.AddNode(kernel) && tree.AddStableName(QStringLiteral("other"), kernel));
            QFile file(tree.Dev(QStringLiteral("serial/by-id/") + stable));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        const QList<UsbAdapter> adapters = ListUsbAdapters(tree.Roots());
        if (!listed) {
            // Only the absence of this one name is checked, because other adapters may rightly be
            // listed.
            for (const UsbAdapter& a : adapters)
                QVERIFY2(!a.stableName.endsWith(stable), qPrintable(a.stableName));
            return;
        }
        // QCOMPARE returns from the test on a mismatch, which keeps adapters[0] below from
        // indexing an empty list.
        QCOMPARE(adapters.size(), 1);
        const UsbAdapter& a = adapters[0];
        QCOMPARE(a.stableName, tree.Dev(QStringLiteral("serial/by-id/") + stable));
        // The expected path is made canonical as well, so the comparison holds even where the
        // temporary folder is itself reached through a link.
        QCOMPARE(a.device, QFileInfo(tree.Dev(kernel)).canonicalFilePath());
        QCOMPARE(a.kernelName, kernel);
        QCOMPARE(a.manufacturer, manufacturer);
        QCOMPARE(a.product, product);
        // The ids are optional; -1 can stand for an unset one because no USB id is negative.
        QCOMPARE(a.vendorId ? int(*a.vendorId) : -1, vendorId);
        QCOMPARE(a.productId ? int(*a.productId) : -1, productId);
        QCOMPARE(a.latencyTimerMs.value_or(-1), latency);
    }

    // Several adapters come in name order, each with its own device; with no by-id
    // folder (no USB adapter plugged in since boot) there are none.
    void severalAdapters()
    {
        FakeDeviceTree tree;
        // "usb-b" is added before "usb-a" and the expected order is the reverse, so a list in
        // order of creation would fail.
        QVERIFY(tree.AddAdapter(QStringLiteral("usb-b"), QStringLiteral("ttyUSB1"), 2, {"B", "b", "0403", "6015", 16}));
        QVERIFY(tree.AddAdapter(QStringLiteral("usb-a"), QStringLiteral("ttyUSB0"), 3, {"A", "a", "10c4", "ea60", {}}));
        const QList<UsbAdapter> adapters = ListUsbAdapters(tree.Roots());
        QCOMPARE(adapters.size(), 2);
        QCOMPARE(adapters[0].kernelName, QStringLiteral("ttyUSB0"));
        QCOMPARE(adapters[0].manufacturer, QStringLiteral("A"));
        QCOMPARE(adapters[1].kernelName, QStringLiteral("ttyUSB1"));
        QCOMPARE(adapters[1].latencyTimerMs.value_or(-1), 16);

        FakeDeviceTree empty;
        // A serial port that is not USB has a node but no stable name, and must not appear.
        QVERIFY(empty.AddNode(QStringLiteral("ttyS0")));
        QVERIFY(ListUsbAdapters(empty.Roots()).isEmpty());
    }

    void settingsKeys_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("usable");
        QTest::newRow("by-id path") << "/dev/serial/by-id/" + kFtdi << true;
        // An ini line is split at '=', so this name would be cut to "/dev/serial/by-id/usb-X_A"
        // and the rest taken for the value.
        QTest::newRow("'=' in the serial number") << "/dev/serial/by-id/usb-X_A=B-if00-port0" << false;
        // At the start of a line '[' opens a section and ';' a comment, so neither name would read
        // back as a key. An empty name leaves nothing to look up.
        QTest::newRow("looks like a section") << "[Port]" << false;
        QTest::newRow("looks like a comment") << ";x" << false;
        QTest::newRow("empty") << "" << false;
    }
    void settingsKeys()
    {
        QFETCH(QString, name);
        QFETCH(bool, usable);
        QCOMPARE(UsableAsSettingsKey(name), usable);
    }
};

QTEST_GUILESS_MAIN(TestUsbAdapters)
#include "test_usb_adapters.moc"
