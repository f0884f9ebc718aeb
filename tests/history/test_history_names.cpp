// The names a history keeps: which it refuses, and how any name is shown on a terminal.
#include "history/HistoryAdd.h"
#include "history/HistoryNames.h"

#include <QtTest>

// Checks which names the history stores and how a name is shown. Each row of names() gives one
// string to IsStorableName and PrintableName separately, so a name that is refused still has a
// printable form. batchRefused() then passes an instrument and two rows through CheckHistoryNames
// and reads the reason out of the returned status. The tests share no state and open no store.
class TestHistoryNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void names_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("storable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "АНТ-3 цех №2" << true << "АНТ-3 цех №2";
        QTest::newRow("1000 characters") << QString(1000, u'ж') << true << QString(1000, u'ж');
        // One character over the limit is refused, yet PrintableName returns all 1001: it escapes
        // and does not shorten.
        QTest::newRow("1001 characters") << QString(1001, u'ж') << false << QString(1001, u'ж');
        QTest::newRow("escape") << "A\x1b[31mB" << false << "A\\x1B[31mB";
        // Each control character is escaped by itself, so CR LF becomes two escapes, \x0D and
        // \x0A.
        QTest::newRow("line break") << "A\r\nB" << false << "A\\x0D\\x0AB";
        QTest::newRow("tab") << "A\tB" << false << "A\\x09B";
        QTest::newRow("C1 control") << QString::fromUtf16(u"A\u009bB") << false << "A\\x9BB";
        QTest::newRow("line separator") << QString::fromUtf16(u"A\u2028B") << false << "A\\u2028B";
        QTest::newRow("empty") << "" << true << "";
    }
    void names()
    {
        QFETCH(QString, name);
        QFETCH(bool, storable);
        QFETCH(QString, shown);
        QCOMPARE(IsStorableName(name), storable);
        QCOMPARE(PrintableName(name), shown);
    }

    // An instrument or a substance that may not be stored: the reason names it, shown
    // printable and cut short.
    void batchRefused_data()
    {
        QTest::addColumn<QString>("instrument");
        QTest::addColumn<QString>("substance");
        QTest::addColumn<QString>("said");
        QTest::newRow("fine") << "A"
                              << "ацетон"
                              << "";
        QTest::newRow("long instrument") << QString(1001, u'x') << "ацетон" << QString(60, u'x') + u'…';
        QTest::newRow("escape in a substance") << "A"
                                               << "ацетон\x1b[2J"
                                               << "ацетон\\x1B[2J";
    }
    void batchRefused()
    {
        QFETCH(QString, instrument);
        QFETCH(QString, substance);
        QFETCH(QString, said);
        HistoryBatch batch;
        // The first row is storable, so a refusal for the substance shows that the check goes on
        // to later rows.
        batch.rows = {{QStringLiteral("01.03.2016 00:01:00"), QStringLiteral("1"), QStringLiteral("толуол")},
                      {QStringLiteral("01.03.2016 00:02:00"), QStringLiteral("2"), substance}};
        const HistoryStatus status = CheckHistoryNames(instrument, batch);
        QCOMPARE(status.Ok(), said.isEmpty());
        if (!said.isEmpty()) {
            QVERIFY2(status.message.contains(said), qPrintable(status.message));
            QVERIFY(!status.message.contains(QLatin1Char('\x1b')));
            // A name of 1001 characters must not be carried whole into the message.
            QVERIFY(status.message.size() < 300);
        }
    }
};

QTEST_APPLESS_MAIN(TestHistoryNames)
#include "test_history_names.moc"
