// The history's address as the operator writes it: what is read as PostgreSQL, what as
// a SQLite file, what is refused, and that no message ever shows a password.
#include "history/HistoryLocation.h"

#include <QtTest>

class TestHistoryLocation : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void accepted_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("postgres");
        QTest::addColumn<QString>("where");  // the file, or host|port|user|password|database
        QTest::newRow("bare path") << "hist.sqlite" << false << "/base/hist.sqlite";
        QTest::newRow("sqlite: path") << "sqlite:/srv/gas/h.sqlite" << false << "/srv/gas/h.sqlite";
        QTest::newRow("sqlite:/// path") << "sqlite:///srv/gas/h.sqlite" << false << "/srv/gas/h.sqlite";
        QTest::newRow("colon in a name") << "a:b.sqlite" << false << "/base/a:b.sqlite";
        QTest::newRow("drive letter") << "C:/gas/h.sqlite" << false << "/base/C:/gas/h.sqlite";
        QTest::newRow("postgresql://") << "postgresql://ga:pw@db.lan:5433/gas" << true << "db.lan|5433|ga|pw|gas";
        QTest::newRow("postgres://, no port") << "POSTGRES://ga@db/gas" << true << "db|5432|ga||gas";
        QTest::newRow("libpq's query words")
            << "postgresql:///gas?host=/run/pg&user=ga&password=p%40w&port=6000" << true << "/run/pg|6000|ga|p@w|gas";
        QTest::newRow("dbname in the query") << "postgresql://h?dbname=gas&sslmode=require" << true << "h|5432|||gas";
    }
    void accepted()
    {
        QFETCH(QString, address);
        QFETCH(bool, postgres);
        QFETCH(QString, where);
        QString error;
        const auto location = ParseHistoryLocation(address, &error, QStringLiteral("/base"));
        QVERIFY2(location, qPrintable(error));
        QCOMPARE(location->kind == HistoryLocation::Kind::Postgres, postgres);
        if (!postgres) {
            QCOMPARE(location->path, where);
            return;
        }
        QCOMPARE(QStringList({location->host, QString::number(location->port), location->user, location->password,
                              location->database})
                     .join(u'|'),
                 where);
        QVERIFY(!location->Display().contains(QLatin1String(":pw@")));
    }

    // Anything shaped like an address that is not one of ours is refused, never taken
    // for a file name; the refusal shows the address with its password masked.
    void refused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("shown");
        QTest::newRow("misspelt scheme") << "postgressql://ga:secret@host/db"
                                         << "postgressql://ga:***@host/db";
        QTest::newRow("one slash") << "postgresql:/ga:secret@host/db"
                                   << "postgresql:/ga:***@host/db";
        QTest::newRow("another program's") << "pgsql://ga:secret@host/db"
                                           << "pgsql://ga:***@host/db";
        QTest::newRow("http") << "http://example.org/h.sqlite"
                              << "http://example.org/h.sqlite";
        QTest::newRow("password with @") << "mysql://u:se@cret@h/d"
                                         << "mysql://u:***@h/d";
        QTest::newRow("unknown query word") << "postgresql://h/d?password=secret&foo=1"
                                            << "postgresql://h/d?password=***&foo=1";
        QTest::newRow("libpq keyword form") << "host=h dbname=d password=secret"
                                            << "host=h dbname=d password=***";
        QTest::newRow("quoted keyword") << "dbname=d password='sec ret'"
                                        << "dbname=d password=***";
        QTest::newRow("no database") << "postgresql://ga:secret@host"
                                     << "postgresql://ga:***@host";
        QTest::newRow("bad port") << "postgresql://h/d?port=x&password=secret"
                                  << "postgresql://h/d?port=x&password=***";
        QTest::newRow("empty") << "sqlite:"
                               << "";
    }
    void refused()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QString error;
        QVERIFY(!ParseHistoryLocation(address, &error, QStringLiteral("/base")));
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QLatin1String("secret")) && !error.contains(QLatin1String("cret")), qPrintable(error));
        if (!shown.isEmpty())
            QVERIFY2(error.contains(shown), qPrintable(error));
    }

    void masked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        QTest::newRow("nothing to mask") << "/home/u/h.sqlite"
                                         << "/home/u/h.sqlite";
        QTest::newRow("user without password") << "postgresql://ga@h/d"
                                               << "postgresql://ga@h/d";
        QTest::newRow("user information") << "postgresql://ga:pw@h:1/d"
                                          << "postgresql://ga:***@h:1/d";
        QTest::newRow("in a sentence") << "no server at postgresql://ga:pw@h/d, sorry"
                                       << "no server at postgresql://ga:***@h/d, sorry";
        QTest::newRow("query") << "postgresql://h/d?user=u&PASSWORD=pw&sslmode=x"
                               << "postgresql://h/d?user=u&PASSWORD=***&sslmode=x";
        QTest::newRow("keywords") << "host=h password = 'a b' dbname=d"
                                  << "host=h password = *** dbname=d";
    }
    void masked()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(MaskPasswords(text), masked);
    }
};

QTEST_APPLESS_MAIN(TestHistoryLocation)
#include "test_history_location.moc"
