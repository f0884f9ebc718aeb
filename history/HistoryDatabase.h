#pragma once
// One connection to the history, for the thread that opened it (Qt SQL connections
// belong to one thread), and the statements, transactions and faults on it. It knows
// nothing of the history's tables: a history is opened through OpenHistoryDatabase
// (history/HistorySchema), which connects and then applies the schema's version rules.
#include "history/HistoryLocation.h"
#include "history/HistoryStatus.h"
#include "history/StallGuard.h"

#include <QSqlDatabase>
#include <QSqlError>

#include <memory>

class QSqlQuery;

class HistoryDatabase {
public:
    enum class Access { ReadWrite, ReadOnly };
    enum class Dialect { Sqlite, Postgres };

    // How long an addition waits for another process's write lock before it gives up,
    // unless [History] LockTimeout says otherwise (HistoryTimeouts).
    static constexpr int kLockWaitMs = 5000;

    // Connects; null with *status on failure. A SQLite history that does not exist yet
    // is not connected to for reading (nothing is created): Connected() is false.
    // Reading needs only the right to read the file: where this process may not write
    // the file or its folder, it reads without making SQLite's shared-memory file
    // (another user's history, a backup, a read-only folder). Opening an existing SQLite
    // history for writing checks its pages first (PRAGMA quick_check): a damaged file is
    // refused before anything is written. PostgreSQL's waits are bounded by the
    // location's timeouts.
    static std::unique_ptr<HistoryDatabase> Connect(const HistoryLocation& location, Access access,
                                                    HistoryStatus* status);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase&) = delete;
    HistoryDatabase& operator=(const HistoryDatabase&) = delete;

    Dialect Kind() const { return dialect_; }
    Access Mode() const { return access_; }
    const HistoryLocation& Location() const { return location_; }
    // False for a history without the history's tables yet (a SQLite file that does not
    // exist, opened for reading): queries find nothing. Set as the schema is judged.
    bool HasTables() const { return hasTables_; }
    void SetHasTables(bool hasTables) { hasTables_ = hasTables; }
    // The schema version of the history's tables (history/HistorySchema), set as the
    // schema is judged: a reader of an older history reads its tables as they are.
    int SchemaVersion() const { return schemaVersion_; }
    void SetSchemaVersion(int version) { schemaVersion_ = version; }
    QSqlDatabase& Db() { return db_; }
    // False where Connect had nothing to connect to (see Connect).
    bool Connected() const { return db_.isOpen(); }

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
    HistoryDatabase(const HistoryLocation& location, Dialect dialect, Access access, QString connectionName);
    bool ConnectSqlite(HistoryStatus* status);
    bool ConnectPostgres(HistoryStatus* status);
    bool Open(HistoryStatus* status);
    bool CheckPages(HistoryStatus* status);
    // A statement goes to a PostgreSQL server: the guard's limit starts again.
    void Watch();

    HistoryLocation location_;
    Dialect dialect_;
    Access access_;
    QString connectionName_;
    QSqlDatabase db_;
    std::unique_ptr<StallGuard> guard_;  // PostgreSQL's
    bool hasTables_ = false;
    int schemaVersion_ = 0;
};
