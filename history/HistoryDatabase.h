#pragma once
// One connection to the history, for the thread that opened it (Qt SQL connections
// belong to one thread). Opening a history for writing creates it when it is missing
// and brings its schema up to date; opening for reading changes nothing.
#include "history/HistoryLocation.h"
#include "history/HistoryStatus.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

class QSqlQuery;

class HistoryDatabase {
public:
    enum class Access { ReadWrite, ReadOnly };
    enum class Dialect { Sqlite, Postgres };

    // How long an addition waits for another process's write lock before it gives up.
    static constexpr int kLockWaitMs = 5000;

    // Null with *status on failure. A SQLite history that does not exist yet opens for
    // reading as an empty one (nothing is created).
    static std::unique_ptr<HistoryDatabase> Open(const HistoryLocation& location, Access access, HistoryStatus* status);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    Dialect Kind() const { return dialect_; }
    const HistoryLocation& Location() const { return location_; }
    // False for a SQLite history that does not exist yet (opened for reading): no tables.
    bool HasTables() const { return hasTables_; }
    QSqlDatabase& Db() { return db_; }

    // Runs one statement; on failure *status says why.
    bool Exec(const QString& sql, HistoryStatus* status);
    bool Exec(QSqlQuery& query, HistoryStatus* status);
    bool Prepare(QSqlQuery& query, const QString& sql, HistoryStatus* status);

    // A write transaction: SQLite takes its write lock at once (waiting kLockWaitMs for
    // another writer), so two processes adding at once queue instead of failing midway.
    bool BeginWrite(HistoryStatus* status);
    bool Commit(HistoryStatus* status);
    void Rollback();

    // The operator's words for an error the database reported while doing what.
    HistoryStatus Fault(const QSqlError& error, const QString& doing) const;

private:
    HistoryDatabase(const HistoryLocation& location, Dialect dialect, QString connectionName);
    bool Connect(Access access, HistoryStatus* status);
    bool ReadSchema(Access access, HistoryStatus* status);

    HistoryLocation location_;
    Dialect dialect_;
    QString connectionName_;
    QSqlDatabase db_;
    bool hasTables_ = false;
};
