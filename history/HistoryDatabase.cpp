#include "history/HistoryDatabase.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <algorithm>

namespace {

QAtomicInt g_connections;

// How long after the server's own statement limit a silent server is given up on.
constexpr int kStallGraceSeconds = 5;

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

HistoryDatabase::HistoryDatabase(const HistoryLocation& location, Dialect dialect, Access access,
                                 QString connectionName)
    : location_(location), dialect_(dialect), access_(access), connectionName_(std::move(connectionName))
{}

HistoryDatabase::~HistoryDatabase()
{
    guard_.reset();  // before the socket it watches is closed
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
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase(location, dialect, access, NewConnectionName()));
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
                return history;  // reading creates nothing
            if (location.path == QDir::cleanPath(DefaultHistoryPath()))
                QDir().mkpath(file.absolutePath());
        }
    }
    const bool connected =
        dialect == Dialect::Sqlite ? history->ConnectSqlite(status) : history->ConnectPostgres(status);
    return connected ? std::move(history) : nullptr;
}

bool HistoryDatabase::ConnectSqlite(HistoryStatus* status)
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db_.setDatabaseName(location_.path);
    const int lockMs = location_.timeouts.lockSeconds * 1000;
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(lockMs);
    const QFileInfo file(location_.path);
    const bool existed = file.exists() && file.size() > 0;
    if (access_ == Access::ReadOnly) {
        // A reader that may write the file and its folder opens it as a writer would,
        // without the right to create it, so that the last one to close tidies the
        // write-ahead log away. Any other reader must leave no file behind: a
        // shared-memory file of its own would keep the owner from writing. It uses the
        // one a writer at work keeps; with none, nothing is writing and the file is
        // read as it stands. A log that still holds additions (a copy of a history
        // whose program was killed) cannot be read without that file.
        const QString uri = QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(location_.path, "/"));
        const QString wal = location_.path + QStringLiteral("-wal");
        QString mode = QStringLiteral("?mode=rw");
        if (!file.isWritable() || !QFileInfo(file.absolutePath()).isWritable()) {
            if (QFileInfo::exists(location_.path + QStringLiteral("-shm"))) {
                mode = QStringLiteral("?mode=ro");
            } else if (QFileInfo(wal).size() > 0) {
                *status = HistoryStatus::Fail(
                    HistoryFault::CannotOpen,
                    QCoreApplication::translate(
                        "HistoryDatabase",
                        "история %1 отсюда не читается: последние добавления ещё в её журнале %2, а он читается "
                        "только с правом изменять папку; откройте историю один раз с этим правом или скопируйте "
                        "оба файла в свою папку")
                        .arg(location_.Display(), wal));
                return false;
            } else {
                mode = QStringLiteral("?immutable=1");
            }
            options += QStringLiteral(";QSQLITE_OPEN_READONLY");
        }
        db_.setDatabaseName(uri + mode);
        options += QStringLiteral(";QSQLITE_OPEN_URI");
    }
    db_.setConnectOptions(options);
    if (!Open(status))
        return false;
    if (access_ == Access::ReadOnly)
        return true;
    if (existed && !CheckPages(status))
        return false;
    // With a write-ahead log, NORMAL syncs at checkpoints, not at every commit: a commit
    // can still be lost to a power cut (never half of one), and a crash or a kill of the
    // program loses nothing; the checkpoint as the connection closes syncs it all.
    return Exec(QStringLiteral("PRAGMA synchronous = NORMAL"), status);
}

bool HistoryDatabase::CheckPages(HistoryStatus* status)
{
    QSqlQuery check(db_);
    check.setForwardOnly(true);
    if (!check.exec(QStringLiteral("PRAGMA quick_check(5)"))) {
        *status = Fault(check.lastError(), QStringLiteral("quick_check"));
        return false;
    }
    QStringList problems;
    while (check.next())
        problems.append(check.value(0).toString());
    if (check.lastError().isValid()) {
        *status = Fault(check.lastError(), QStringLiteral("quick_check"));
        return false;
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return true;
    *status = HistoryStatus::Fail(
        HistoryFault::Damaged,
        QCoreApplication::translate("HistoryDatabase", "файл истории %1 повреждён (%2); он не изменён")
            .arg(location_.Display(), problems.join(QStringLiteral("; ")).simplified()));
    return false;
}

bool HistoryDatabase::ConnectPostgres(HistoryStatus* status)
{
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName_);
    db_.setHostName(location_.host);
    db_.setPort(location_.port);
    db_.setUserName(location_.user);
    db_.setPassword(location_.password);
    db_.setDatabaseName(location_.database);
    // A server that stops answering is noticed within seconds, not at the system's TCP
    // timeout of hours; one that is up but does not serve us (stopped, overloaded) is
    // given connectSeconds to let us in.
    QString options = QStringLiteral("connect_timeout=%1;keepalives=1;keepalives_idle=5;keepalives_interval=2;"
                                     "keepalives_count=3")
                          .arg(std::max(2, location_.timeouts.connectSeconds));
    if (!location_.sslMode.isEmpty())
        options += QStringLiteral(";sslmode=") + location_.sslMode;
    db_.setConnectOptions(options);
    QElapsedTimer connecting;
    connecting.start();
    if (!Open(status)) {
        if (connecting.elapsed() >= std::max(2, location_.timeouts.connectSeconds) * 1000 - 200)
            *status = HistoryStatus::Fail(
                HistoryFault::CannotOpen,
                QCoreApplication::translate("HistoryDatabase",
                                            "сервер истории %1 не ответил за %2 с ([History] ConnectTimeout)")
                    .arg(location_.Display(), QString::number(std::max(2, location_.timeouts.connectSeconds))));
        return false;
    }
    // A server that stops answering altogether is left StallGuard's grace after the
    // server's own limit; without a statement limit, it is waited for.
    if (location_.timeouts.statementSeconds > 0) {
        const QVariant handle = db_.driver()->handle();
        // libpq's PGconn is struct pg_conn: the driver's handle is named either way.
        if (handle.isValid()
            && (qstrcmp(handle.typeName(), "PGconn*") == 0 || qstrcmp(handle.typeName(), "pg_conn*") == 0)) {
            guard_ = std::make_unique<StallGuard>();
            guard_->Watch(PostgresSocketOf(*static_cast<void* const*>(handle.constData())));
        }
    }
    // Waiting on another session's locks is bounded like SQLite's write lock; a
    // statement the server works on for too long is stopped by the server.
    const bool set = Exec(QStringLiteral("SET lock_timeout = %1").arg(location_.timeouts.lockSeconds * 1000), status)
        && Exec(QStringLiteral("SET statement_timeout = %1").arg(location_.timeouts.statementSeconds * 1000), status)
        && Exec(QStringLiteral("SET client_min_messages = warning"), status)
        // The history's own schema (made by the first writer, history/HistorySchema): its
        // tables and nothing else. The name is letters, digits, _ . - (HistoryLocation).
        && (location_.schema.isEmpty()
            || Exec(QStringLiteral("SET search_path TO \"%1\"").arg(location_.schema), status));
    // Connected and idle: a caller that reads files before its first statement is not
    // taken for a server that stopped answering.
    if (guard_)
        guard_->Disarm();
    return set;
}

bool HistoryDatabase::Open(HistoryStatus* status)
{
    if (!db_.isValid()) {
        const bool sqlite = dialect_ == Dialect::Sqlite;
        *status = HistoryStatus::Fail(
            HistoryFault::CannotOpen,
            QCoreApplication::translate("HistoryDatabase",
                                        "история %1 не открывается: нет драйвера Qt SQL %2 (пакет %3)")
                .arg(location_.Display(), sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                     sqlite ? QStringLiteral("libqt6sql6-sqlite") : QStringLiteral("libqt6sql6-psql")));
        return false;
    }
    if (db_.open())
        return true;
    *status = HistoryStatus::Fail(HistoryFault::CannotOpen,
                                  QCoreApplication::translate("HistoryDatabase", "история %1 не открывается: %2")
                                      .arg(location_.Display(), MaskPasswords(ReasonOf(db_.lastError()))));
    return false;
}

void HistoryDatabase::Watch()
{
    if (guard_)
        guard_->Arm(std::chrono::seconds(location_.timeouts.statementSeconds + kStallGraceSeconds));
}

bool HistoryDatabase::Exec(const QString& sql, HistoryStatus* status)
{
    Watch();
    QSqlQuery query(db_);
    if (query.exec(sql))
        return true;
    *status = Fault(query.lastError(), sql.section(QLatin1Char(' '), 0, 1));
    return false;
}

bool HistoryDatabase::Exec(QSqlQuery& query, HistoryStatus* status)
{
    Watch();
    if (query.exec())
        return true;
    *status = Fault(query.lastError(), query.lastQuery().section(QLatin1Char(' '), 0, 1));
    return false;
}

bool HistoryDatabase::Prepare(QSqlQuery& query, const QString& sql, HistoryStatus* status)
{
    Watch();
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
    if (Exec(QStringLiteral("COMMIT"), status)) {
        if (guard_)
            guard_->Disarm();
        return true;
    }
    Rollback();
    return false;
}

void HistoryDatabase::Rollback()
{
    if (!db_.isOpen())
        return;  // a lost connection: the server has rolled the transaction back itself
    Watch();
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
    if (guard_)
        guard_->Disarm();
}

HistoryStatus HistoryDatabase::Fault(const QSqlError& error, const QString& doing) const
{
    const QString where = location_.Display();
    const QString reason = MaskPasswords(ReasonOf(error));
    const bool writing = access_ == Access::ReadWrite;
    // What became of the work: said of an addition, never of a read.
    const QString nothingAdded =
        writing ? QCoreApplication::translate("HistoryDatabase", "; ничего не добавлено") : QString();
    const QString lockSeconds = QString::number(location_.timeouts.lockSeconds);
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
                QCoreApplication::translate("HistoryDatabase", "история %1 занята другим процессом дольше %2 с%3")
                    .arg(where, lockSeconds, nothingAdded));
        case kPerm:
        case kReadOnly:
        case kCantOpen:
            return HistoryStatus::Fail(
                HistoryFault::CannotOpen,
                writing
                    ? QCoreApplication::translate("HistoryDatabase", "история %1 недоступна для записи: %2")
                          .arg(where, reason)
                    : QCoreApplication::translate("HistoryDatabase", "история %1 не читается: %2").arg(where, reason));
        default: break;
        }
    } else {
        if (guard_ && guard_->Fired())
            return HistoryStatus::Fail(
                HistoryFault::ConnectionLost,
                QCoreApplication::translate("HistoryDatabase",
                                            "сервер истории %1 не ответил за %2 с; связь с ним прервана%3")
                    .arg(where, QString::number(location_.timeouts.statementSeconds + kStallGraceSeconds),
                         nothingAdded));
        if (LooksDisconnected(error))
            return HistoryStatus::Fail(
                HistoryFault::ConnectionLost,
                QCoreApplication::translate("HistoryDatabase", "связь с сервером истории %1 потеряна: %2%3")
                    .arg(where, reason, nothingAdded));
        const QString state = error.nativeErrorCode();
        if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
            return HistoryStatus::Fail(
                HistoryFault::Busy,
                QCoreApplication::translate("HistoryDatabase", "история %1 занята другим сеансом дольше %2 с%3")
                    .arg(where, lockSeconds, nothingAdded));
        if (state == QLatin1String("57014"))
            return HistoryStatus::Fail(
                HistoryFault::Busy,
                QCoreApplication::translate("HistoryDatabase",
                                            "сервер истории %1 не выполнил запрос за %2 с ([History] "
                                            "StatementTimeout)%3")
                    .arg(where, QString::number(location_.timeouts.statementSeconds), nothingAdded));
        if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
            return HistoryStatus::Fail(
                HistoryFault::Damaged,
                QCoreApplication::translate("HistoryDatabase", "база истории %1 повреждена: %2").arg(where, reason));
    }
    return HistoryStatus::Fail(HistoryFault::Failed,
                               QCoreApplication::translate("HistoryDatabase", "история %1: ошибка базы данных (%2): %3")
                                   .arg(where, doing, reason));
}
