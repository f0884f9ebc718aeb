#include "history/HistorySchema.h"

#include "history/SchemaUpgrade.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QStringList>
#include <QThread>
#include <QVariant>

namespace {

// One migration: the statements that take the schema from version - 1 to version. The
// words in braces differ between the two databases.
struct Migration {
    int version;
    QStringList statements;
    // Run after the statements: the work SQL alone does not do alike in both databases.
    bool (*then)(HistoryDatabase&, HistoryStatus*) = nullptr;
};

const std::vector<Migration>& Migrations()
{
    static const std::vector<Migration> migrations = {
        {1,
         {
             QStringLiteral("CREATE TABLE schema_version (version INTEGER PRIMARY KEY, applied_at TEXT NOT NULL)"),
             // record_count is kept with every addition: listing a history of tens of
             // millions of records must not count them.
             QStringLiteral("CREATE TABLE instruments (id {ID}, name TEXT NOT NULL UNIQUE, "
                            "record_count BIGINT NOT NULL DEFAULT 0)"),
             // One row a download or import: when (UTC), from what, how many were new.
             QStringLiteral("CREATE TABLE additions (id {ID}, added_at TEXT NOT NULL, source TEXT NOT NULL, "
                            "instrument_id {REF} NOT NULL REFERENCES instruments (id), "
                            "new_count BIGINT NOT NULL, known_count BIGINT NOT NULL)"),
             // A record is the row's three texts (the concentration with a point for its
             // separator); ts is YYYYMMDDhhmmss for a date-time on the calendar and NULL
             // otherwise, sort_key orders the others; raw holds the archive record's 8
             // bytes when it came from a download or an archive.
             QStringLiteral(
                 "CREATE TABLE records (id {ID}, instrument_id {REF} NOT NULL REFERENCES instruments (id), "
                 "date_time TEXT NOT NULL, ts BIGINT, sort_key BIGINT, concentration TEXT NOT NULL, "
                 "substance TEXT NOT NULL, raw {BLOB}, addition_id {REF} NOT NULL REFERENCES additions (id), "
                 "CONSTRAINT records_once UNIQUE (instrument_id, date_time, substance, concentration))"),
             QStringLiteral("CREATE INDEX records_by_time ON records (instrument_id, ts)"),
             QStringLiteral("CREATE INDEX additions_by_instrument ON additions (instrument_id)"),
         }},
        // Version 2: a third of the size. A record on the calendar is keyed on its
        // seconds (t, the instrument's clock; see common/DateTimeText), its substance by id
        // and its concentration text, in a table that is its own key (SQLite: WITHOUT
        // ROWID); its date-time text is kept only where it is not the table's shape of t.
        // Records off the calendar, rare, keep their text as their key in a table of
        // their own. The old records table is renamed, copied and dropped: a program of
        // version 1 that still has the history open fails loudly on its next addition
        // (records has no column date_time) instead of adding where no one reads. The
        // instrument registry's tables come with it.
        {2,
         {
             QStringLiteral("ALTER TABLE records RENAME TO records_v1"),
             QStringLiteral("CREATE TABLE substances (id {ID}, name TEXT NOT NULL UNIQUE)"),
             QStringLiteral("CREATE TABLE records (instrument_id {REF} NOT NULL REFERENCES instruments (id), "
                            "t BIGINT NOT NULL, substance_id {REF} NOT NULL REFERENCES substances (id), "
                            "concentration TEXT{BYTES_ORDER} NOT NULL, date_text TEXT, raw {BLOB}, "
                            "addition_id {REF} NOT NULL REFERENCES additions (id), "
                            "CONSTRAINT records_key PRIMARY KEY (instrument_id, t, substance_id, concentration))"
                            "{WITHOUT_ROWID}"),
             QStringLiteral("CREATE TABLE records_off_calendar (id {ID}, "
                            "instrument_id {REF} NOT NULL REFERENCES instruments (id), date_time TEXT NOT NULL, "
                            "sort_key BIGINT NOT NULL, substance_id {REF} NOT NULL REFERENCES substances (id), "
                            "concentration TEXT NOT NULL, raw {BLOB}, "
                            "addition_id {REF} NOT NULL REFERENCES additions (id), "
                            "CONSTRAINT records_off_calendar_once "
                            "UNIQUE (instrument_id, date_time, substance_id, concentration))"),
             QStringLiteral("ALTER TABLE additions ADD COLUMN repeat_count BIGINT NOT NULL DEFAULT 0"),
             // The registry: what the instrument is, when it was calibrated and tested.
             QStringLiteral("ALTER TABLE instruments ADD COLUMN model TEXT NOT NULL DEFAULT ''"),
             QStringLiteral("ALTER TABLE instruments ADD COLUMN serial TEXT NOT NULL DEFAULT ''"),
             QStringLiteral("ALTER TABLE instruments ADD COLUMN notes TEXT NOT NULL DEFAULT ''"),
             QStringLiteral("CREATE TABLE calibrations (id {ID}, instrument_id {REF} NOT NULL REFERENCES instruments "
                            "(id), done_on TEXT NOT NULL, due_on TEXT, done_by TEXT NOT NULL DEFAULT '', "
                            "certificate TEXT NOT NULL DEFAULT '')"),
             QStringLiteral("CREATE TABLE bump_tests (id {ID}, instrument_id {REF} NOT NULL REFERENCES instruments "
                            "(id), done_on TEXT NOT NULL, gas TEXT NOT NULL DEFAULT '', passed {BOOL} NOT NULL, "
                            "done_by TEXT NOT NULL DEFAULT '')"),
             QStringLiteral("CREATE INDEX calibrations_by_instrument ON calibrations (instrument_id, done_on)"),
             QStringLiteral("CREATE INDEX bump_tests_by_instrument ON bump_tests (instrument_id, done_on)"),
         },
         &CopyRecordsOfVersion1},
    };
    return migrations;
}

QString ForDialect(QString sql, HistoryDatabase::Dialect dialect)
{
    const bool sqlite = dialect == HistoryDatabase::Dialect::Sqlite;
    sql.replace(QStringLiteral("{ID}"),
                sqlite ? QStringLiteral("INTEGER PRIMARY KEY")
                       : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
    sql.replace(QStringLiteral("{REF}"), sqlite ? QStringLiteral("INTEGER") : QStringLiteral("BIGINT"));
    sql.replace(QStringLiteral("{BLOB}"), sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
    // Texts of a key in the order of their bytes in both databases: the records of one
    // second come out alike from either.
    sql.replace(QStringLiteral("{BYTES_ORDER}"), sqlite ? QString() : QStringLiteral(" COLLATE \"C\""));
    sql.replace(QStringLiteral("{BOOL}"), sqlite ? QStringLiteral("INTEGER") : QStringLiteral("BOOLEAN"));
    // PostgreSQL keeps every table in a heap with its key beside it; SQLite can make the
    // key the table.
    sql.replace(QStringLiteral("{WITHOUT_ROWID}"), sqlite ? QStringLiteral(" WITHOUT ROWID") : QString());
    return sql;
}

// An identifier as PostgreSQL reads it whatever it holds.
QString QuotedName(QString name)
{
    return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

bool ReadVersion(HistoryDatabase& history, int* version, HistoryStatus* status)
{
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT MAX(version) FROM schema_version"))) {
        *status =
            history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "чтение версии схемы"));
        return false;
    }
    *version = query.next() ? query.value(0).toInt() : 0;
    return true;
}

}  // namespace

bool ReadSchemaState(HistoryDatabase& history, SchemaState* state, HistoryStatus* status)
{
    QSqlQuery query(history.Db());
    query.setForwardOnly(true);
    const QString tables = history.Kind() == HistoryDatabase::Dialect::Sqlite
        ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")
        : QStringLiteral("SELECT tablename FROM pg_catalog.pg_tables "
                         "WHERE schemaname = current_schema()");
    if (!query.exec(tables)) {
        *status = history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "чтение схемы"));
        return false;
    }
    // The history is known by its tables' names: schema_version and instruments, which
    // every version has. Any other table is another program's (a history in a database
    // shared with others) or the history's own.
    bool versioned = false;
    bool instruments = false;
    *state = SchemaState();
    while (query.next()) {
        const QString name = query.value(0).toString();
        if (name == QLatin1String("schema_version"))
            versioned = true;
        else if (name == QLatin1String("instruments"))
            instruments = true;
        else if (!name.startsWith(QLatin1String("sqlite_")))
            state->otherTables = true;
    }
    if (!versioned || !instruments)
        state->otherTables = state->otherTables || versioned || instruments;
    versioned = versioned && instruments;
    if (query.lastError().isValid()) {
        *status = history.Fault(query.lastError(), QCoreApplication::translate("HistoryDatabase", "чтение схемы"));
        return false;
    }
    if (!versioned)
        return true;
    state->otherTables = false;  // the history's own tables
    return ReadVersion(history, &state->version, status);
}

bool MigrateSchema(HistoryDatabase& history, HistoryStatus* status)
{
    const bool sqlite = history.Kind() == HistoryDatabase::Dialect::Sqlite;
    SchemaState before;
    if (!ReadSchemaState(history, &before, status))
        return false;
    // A new SQLite history keeps a write-ahead log: readers (the window's queries) are
    // never blocked by an addition, and a commit costs one sync. Set only on a file with
    // no tables: on any other file it would rewrite the header. The switch needs the file
    // to itself and SQLite does not wait for that, so when two first uses meet it is
    // tried again (the other may have made the history meanwhile) for as long as a write
    // lock is waited for.
    QElapsedTimer waited;
    waited.start();
    // A PostgreSQL database may hold other programs' tables; the address's schema keeps
    // the history's apart from them.
    if (!sqlite && !history.Location().schema.isEmpty() && before.version == 0
        && !history.Exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(QuotedName(history.Location().schema)),
                         status))
        return false;
    while (sqlite && before.version == 0 && !before.otherTables) {
        HistoryStatus tried;
        if (history.Exec(QStringLiteral("PRAGMA journal_mode = WAL"), &tried))
            break;
        if (tried.fault != HistoryFault::Busy || waited.elapsed() >= HistoryDatabase::kLockWaitMs) {
            *status = tried;
            return false;
        }
        QThread::msleep(10);
        if (!ReadSchemaState(history, &before, status))
            return false;
    }

    if (!history.BeginWrite(status))
        return false;
    auto fail = [&] {
        history.Rollback();
        return false;
    };
    // PostgreSQL has no database-wide write lock: two first uses would race to create
    // the same tables.
    if (!sqlite && !history.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(2013065536)"), status))
        return fail();
    SchemaState now;
    if (!ReadSchemaState(history, &now, status))
        return fail();
    for (const Migration& migration : Migrations()) {
        if (migration.version <= now.version)
            continue;
        for (const QString& statement : migration.statements) {
            if (!history.Exec(ForDialect(statement, history.Kind()), status))
                return fail();
        }
        if (migration.then && !migration.then(history, status))
            return fail();
        QSqlQuery mark(history.Db());
        if (!history.Prepare(mark, QStringLiteral("INSERT INTO schema_version (version, applied_at) VALUES (?, ?)"),
                             status))
            return fail();
        mark.addBindValue(migration.version);
        mark.addBindValue(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        if (!history.Exec(mark, status))
            return fail();
    }
    return history.Commit(status);
}

namespace {

// The version rules: what a history of each schema version opens to. This program
// reads the histories of every version up to its own as they are (a reader writes
// nothing) and brings an older one up to date when it writes. A newer one it leaves
// alone, saying which version it would need.
bool JudgeSchema(HistoryDatabase& history, HistoryDatabase::Access access, HistoryStatus* status)
{
    SchemaState state;
    if (!ReadSchemaState(history, &state, status))
        return false;
    history.SetHasTables(state.version > 0);
    history.SetSchemaVersion(state.version);
    if (state.version > kHistorySchemaVersion) {
        *status = HistoryStatus::Fail(
            HistoryFault::NotAHistory,
            QCoreApplication::translate("HistoryDatabase",
                                        "история %1 записана более новой версией GasArchive: она требует схему %2, "
                                        "а эта программа читает схемы до %3; обновите программу. История не изменена")
                .arg(history.Location().Display(), QString::number(state.version),
                     QString::number(kHistorySchemaVersion)));
        return false;
    }
    // SQLite: a file of another program's tables. PostgreSQL: a database that others
    // share takes the history's tables beside theirs.
    if (state.version == 0 && state.otherTables && history.Kind() == HistoryDatabase::Dialect::Sqlite) {
        *status =
            HistoryStatus::Fail(HistoryFault::NotAHistory,
                                QCoreApplication::translate(
                                    "HistoryDatabase", "%1 — база данных, но не история GasArchive; она не изменена")
                                    .arg(history.Location().Display()));
        return false;
    }
    if (access == HistoryDatabase::Access::ReadOnly || state.version == kHistorySchemaVersion)
        return true;  // version 0 for reading: nothing added yet, an empty history
    if (!MigrateSchema(history, status))
        return false;
    history.SetHasTables(true);
    history.SetSchemaVersion(kHistorySchemaVersion);
    return true;
}

}  // namespace

std::unique_ptr<HistoryDatabase> OpenHistoryDatabase(const HistoryLocation& location, HistoryDatabase::Access access,
                                                     HistoryStatus* status)
{
    std::unique_ptr<HistoryDatabase> history = HistoryDatabase::Connect(location, access, status);
    if (!history || !history->Connected())
        return history;
    if (!JudgeSchema(*history, access, status))
        return nullptr;
    return history;
}
