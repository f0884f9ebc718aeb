#include "history/HistoryDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>

namespace {

QAtomicInt g_connections;

QString NewConnectionName() { return QStringLiteral("gasarchive-history-%1").arg(g_connections.fetchAndAddRelaxed(1)); }

QString ReasonOf(const QSqlError& error)
{
    // libpq's messages run over lines; a message here is one line of a log.
    QString reason = error.databaseText().simplified();
    if (reason.isEmpty())
        reason = error.driverText().simplified();
    return reason.isEmpty() ? QCoreApplication::translate("HistoryDatabase", "неизвестная ошибка") : reason;
}

// SQLite's primary result codes (the low byte of an extended one).
enum SqliteCode { kPerm = 3, kBusy = 5, kLocked = 6, kReadOnly = 8, kCorrupt = 11, kCantOpen = 14, kNotADb = 26 };

int SqliteCodeOf(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok ? (code & 0xFF) : -1;
}

bool LooksDisconnected(const QSqlError& error)
{
    const QString state = error.nativeErrorCode();
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return true;
    const QString text = error.text();
    for (const char* sign : {"server closed the connection", "no connection to the server", "terminating connection",
                             "connection to server", "could not receive data", "could not send data",
                             "SSL SYSCALL error", "connection not open"}) {
        if (text.contains(QLatin1String(sign), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

}  // namespace

HistoryDatabase::HistoryDatabase(const HistoryLocation& location, Dialect dialect, QString connectionName)
    : location_(location), dialect_(dialect), connectionName_(std::move(connectionName))
{}

HistoryDatabase::~HistoryDatabase()
{
    if (db_.isValid()) {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::Connect(const HistoryLocation& location, Access access,
                                                          HistoryStatus* status)
{
    const Dialect dialect = location.kind == HistoryLocation::Kind::Sqlite ? Dialect::Sqlite : Dialect::Postgres;
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase(location, dialect, NewConnectionName()));
    if (dialect == Dialect::Sqlite) {
        const QFileInfo file(location.path);
        if (file.exists() && !file.isFile()) {
            *status = HistoryStatus::Fail(
                HistoryFault::CannotOpen,
                QCoreApplication::translate("HistoryDatabase", "история %1 не открывается: это не файл")
                    .arg(location.path));
            return nullptr;
        }
        if (!file.exists()) {
            if (access == Access::ReadOnly)
                return history;  // an empty history; reading it creates nothing
            if (location.path == QDir::cleanPath(DefaultHistoryPath()))
                QDir().mkpath(file.absolutePath());
        }
    }
    if (!history->ConnectAs(access, status))
        return nullptr;
    return history;
}

bool HistoryDatabase::ConnectAs(Access access, HistoryStatus* status)
{
    if (dialect_ == Dialect::Sqlite) {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db_.setDatabaseName(location_.path);
        QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLockWaitMs);
        if (access == Access::ReadOnly) {
            // Readers open a writable file without the right to create it, so that the
            // last one to close tidies the write-ahead log away; a file they may not
            // write they open read-only.
            if (QFileInfo(location_.path).isWritable()) {
                db_.setDatabaseName(QStringLiteral("file:%1?mode=rw")
                                        .arg(QString::fromLatin1(QUrl::toPercentEncoding(location_.path, "/"))));
                options += QStringLiteral(";QSQLITE_OPEN_URI");
            } else {
                options += QStringLiteral(";QSQLITE_OPEN_READONLY");
            }
        }
        db_.setConnectOptions(options);
    } else {
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
        db_.setHostName(location_.host);
        db_.setPort(location_.port);
        db_.setUserName(location_.user);
        db_.setPassword(location_.password);
        db_.setDatabaseName(location_.database);
        // A server that stops answering is noticed within seconds, not at the system's
        // TCP timeout of hours.
        QString options = QStringLiteral("connect_timeout=5;keepalives=1;keepalives_idle=5;keepalives_interval=2;"
                                         "keepalives_count=3");
        if (!location_.sslMode.isEmpty())
            options += QStringLiteral(";sslmode=") + location_.sslMode;
        db_.setConnectOptions(options);
    }
    if (!db_.isValid()) {
        *status = HistoryStatus::Fail(
            HistoryFault::CannotOpen,
            QCoreApplication::translate("HistoryDatabase",
                                        "история %1 не открывается: нет драйвера Qt SQL %2 (пакет %3)")
                .arg(location_.Display(),
                     dialect_ == Dialect::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                     dialect_ == Dialect::Sqlite ? QStringLiteral("libqt6sql6-sqlite")
                                                 : QStringLiteral("libqt6sql6-psql")));
        return false;
    }
    if (!db_.open()) {
        *status = HistoryStatus::Fail(HistoryFault::CannotOpen,
                                      QCoreApplication::translate("HistoryDatabase", "история %1 не открывается: %2")
                                          .arg(location_.Display(), ReasonOf(db_.lastError())));
        return false;
    }
    // With a write-ahead log, NORMAL syncs at checkpoints, not at every commit: a commit
    // can still be lost to a power cut (never half of one), and a crash or a kill of the
    // program loses nothing; the checkpoint as the connection closes syncs it all.
    if (dialect_ == Dialect::Sqlite && access == Access::ReadWrite
        && !Exec(QStringLiteral("PRAGMA synchronous = NORMAL"), status))
        return false;
    if (dialect_ == Dialect::Postgres) {
        // Waiting on another session's locks is bounded like SQLite's write lock.
        if (!Exec(QStringLiteral("SET lock_timeout = %1").arg(kLockWaitMs), status)
            || !Exec(QStringLiteral("SET client_min_messages = warning"), status))
            return false;
    }
    return true;
}

bool HistoryDatabase::Exec(const QString& sql, HistoryStatus* status)
{
    QSqlQuery query(db_);
    if (query.exec(sql))
        return true;
    *status = Fault(query.lastError(), sql.section(QLatin1Char(' '), 0, 1));
    return false;
}

bool HistoryDatabase::Exec(QSqlQuery& query, HistoryStatus* status)
{
    if (query.exec())
        return true;
    *status = Fault(query.lastError(), query.lastQuery().section(QLatin1Char(' '), 0, 1));
    return false;
}

bool HistoryDatabase::Prepare(QSqlQuery& query, const QString& sql, HistoryStatus* status)
{
    if (query.prepare(sql))
        return true;
    *status = Fault(query.lastError(), sql.section(QLatin1Char(' '), 0, 1));
    return false;
}

bool HistoryDatabase::BeginWrite(HistoryStatus* status)
{
    return Exec(dialect_ == Dialect::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"), status);
}

bool HistoryDatabase::Commit(HistoryStatus* status)
{
    if (Exec(QStringLiteral("COMMIT"), status))
        return true;
    Rollback();
    return false;
}

void HistoryDatabase::Rollback()
{
    if (!db_.isOpen())
        return;  // a lost connection: the server has rolled the transaction back itself
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

HistoryStatus HistoryDatabase::Fault(const QSqlError& error, const QString& doing) const
{
    const QString where = location_.Display();
    const QString reason = ReasonOf(error);
    if (dialect_ == Dialect::Sqlite) {
        switch (SqliteCodeOf(error)) {
        case kNotADb:
            return HistoryStatus::Fail(
                HistoryFault::NotADatabase,
                QCoreApplication::translate("HistoryDatabase",
                                            "файл истории %1 не является базой данных SQLite (%2); он не изменён")
                    .arg(where, reason));
        case kCorrupt:
            return HistoryStatus::Fail(
                HistoryFault::Damaged,
                QCoreApplication::translate("HistoryDatabase", "файл истории %1 повреждён (%2); он не изменён")
                    .arg(where, reason));
        case kBusy:
        case kLocked:
            return HistoryStatus::Fail(
                HistoryFault::Busy,
                QCoreApplication::translate("HistoryDatabase",
                                            "история %1 занята другим процессом дольше %2 с; ничего не добавлено")
                    .arg(where, QString::number(kLockWaitMs / 1000)));
        case kPerm:
        case kReadOnly:
        case kCantOpen:
            return HistoryStatus::Fail(
                HistoryFault::CannotOpen,
                QCoreApplication::translate("HistoryDatabase", "история %1 недоступна для записи: %2")
                    .arg(where, reason));
        default: break;
        }
    } else {
        if (LooksDisconnected(error))
            return HistoryStatus::Fail(
                HistoryFault::ConnectionLost,
                QCoreApplication::translate("HistoryDatabase",
                                            "связь с сервером истории %1 потеряна: %2; ничего не добавлено")
                    .arg(where, reason));
        const QString state = error.nativeErrorCode();
        if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
            return HistoryStatus::Fail(
                HistoryFault::Busy,
                QCoreApplication::translate("HistoryDatabase",
                                            "история %1 занята другим сеансом дольше %2 с; ничего не добавлено")
                    .arg(where, QString::number(kLockWaitMs / 1000)));
        if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
            return HistoryStatus::Fail(
                HistoryFault::Damaged,
                QCoreApplication::translate("HistoryDatabase", "база истории %1 повреждена: %2").arg(where, reason));
    }
    return HistoryStatus::Fail(HistoryFault::Failed,
                               QCoreApplication::translate("HistoryDatabase", "история %1: ошибка базы данных (%2): %3")
                                   .arg(where, doing, reason));
}
