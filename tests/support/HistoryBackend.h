#pragma once
// The database a history test runs against, chosen by GA_HISTORY_BACKEND: "sqlite" (a
// real file in a temporary folder) or "postgresql" (a throwaway server of the test's
// own). Each test case gets a fresh, empty history; an independent reader (Python's
// sqlite3 module, psql) looks at what the program stored.
#include "tests/support/PgServer.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class HistoryBackend {
public:
    bool IsPostgres() const { return postgres_; }
    QString Name() const { return postgres_ ? QStringLiteral("postgresql") : QStringLiteral("sqlite"); }

    // Starts what the backend needs; false with *error when it cannot.
    bool Init(QString* error)
    {
        postgres_ = qEnvironmentVariable("GA_HISTORY_BACKEND") == QLatin1String("postgresql");
        if (!dir_.isValid()) {
            *error = QStringLiteral("no temporary folder");
            return false;
        }
        return !postgres_ || server_.Start(error);
    }

    // The address of a new, empty history.
    QString NewHistory()
    {
        ++count_;
        if (!postgres_)
            return dir_.filePath(QStringLiteral("history-%1.sqlite").arg(count_));
        database_ = QStringLiteral("history_%1").arg(count_);
        QString error;
        if (!server_.CreateDatabase(database_, &error))
            qWarning("CREATE DATABASE failed: %s", qPrintable(error));
        return server_.Url(database_);
    }

    // Runs sql on the history at address with the independent reader; the rows as
    // lines of "|"-joined values (NULL as empty). False with the reader's complaint.
    bool Read(const QString& address, const QString& sql, QString* output) const
    {
        if (postgres_)
            return server_.Psql(QUrl(address).path().mid(1), sql, output);
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys\n"
                                     "c = sqlite3.connect(sys.argv[1], timeout=30)\n"
                                     "for r in c.execute(sys.argv[2]):\n"
                                     "    print('|'.join('' if v is None else str(v) for v in r))\n"
                                     "c.commit()\n"),
                      address, sql});
        const bool done = python.waitForFinished(60000);
        *output = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
        if (!done || python.exitCode() != 0) {
            *output += QString::fromUtf8(python.readAllStandardError());
            return false;
        }
        return true;
    }

    // Another process holding the history at address: its write lock (SQLite) or its
    // records table (PostgreSQL) for seconds; true once the lock is held.
    bool HoldLock(QProcess& holder, const QString& address, int seconds) const
    {
        if (postgres_) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("PGPASSWORD"), PgServer::Password());
            holder.setProcessEnvironment(env);
            holder.start(server_.BinDir() + QStringLiteral("/psql"),
                         {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("-p"), QString::number(server_.Port()), QStringLiteral("-U"), PgServer::User(),
                          QStringLiteral("-d"), QUrl(address).path().mid(1), QStringLiteral("-c"),
                          QStringLiteral("BEGIN; LOCK TABLE records IN EXCLUSIVE MODE; SELECT pg_sleep(%1); COMMIT;")
                              .arg(seconds)});
            return QTest::qWaitFor(
                [&] {
                    QString out;
                    return Read(address,
                                QStringLiteral("SELECT count(*) FROM pg_locks WHERE relation = 'records'::regclass "
                                               "AND mode = 'ExclusiveLock' AND granted"),
                                &out)
                        && out == QLatin1String("1");
                },
                20000);
        }
        holder.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import sqlite3, sys, time\n"
                                     "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                     "c.execute('BEGIN IMMEDIATE')\n"
                                     "print('locked', flush=True)\n"
                                     "time.sleep(float(sys.argv[2]))\n"
                                     "c.execute('COMMIT')\n"),
                      address, QString::number(seconds)});
        return holder.waitForReadyRead(20000) && holder.readLine().startsWith("locked");
    }

    // An expression giving a BLOB/BYTEA column as upper-case hexadecimal in either database.
    QString HexOf(const QString& column) const
    {
        return postgres_ ? QStringLiteral("upper(encode(%1, 'hex'))").arg(column)
                         : QStringLiteral("hex(%1)").arg(column);
    }

    PgServer& Server() { return server_; }
    const QTemporaryDir& Dir() const { return dir_; }

private:
    bool postgres_ = false;
    QTemporaryDir dir_;
    PgServer server_;
    QString database_;
    int count_ = 0;
};
