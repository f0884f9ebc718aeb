#pragma once
// Where the history lives: a SQLite file (the default, one per user) or a PostgreSQL
// database that a team shares. Written as "sqlite:PATH" (or a bare path) or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME" (also "postgres://"), with libpq's
// query keywords host, port, user, password, dbname and sslmode, and schema (the
// history's tables in a PostgreSQL schema of their own). Anything else shaped
// like an address ("word://…", "word:/…") is refused, never taken for a file name.
#include <QString>

#include <optional>

// How long the history waits for a PostgreSQL server, and for another writer's locks
// ([History] ConnectTimeout, StatementTimeout, LockTimeout in settings.ini, in seconds).
struct HistoryTimeouts {
    int connectSeconds = 5;     // to connect and log in
    int statementSeconds = 60;  // one statement on the server; 0: no limit
    int lockSeconds = 5;        // another process's write lock (SQLite too)
};

struct HistoryLocation {
    enum class Kind { Sqlite, Postgres };
    Kind kind = Kind::Sqlite;
    QString path;  // SQLite: the file
    QString host;  // PostgreSQL: a host name, an address or a socket folder; empty for libpq's default
    int port = 5432;
    QString user;
    QString password;  // never shown: see Display()
    QString database;
    QString sslMode;  // libpq's sslmode, when the address asks for one
    QString schema;   // ?schema=NAME: the history's tables in a schema of their own
    HistoryTimeouts timeouts;

    // The address as messages show it: a password is replaced by "***".
    QString Display() const;
};

// The default history file: history.sqlite in the user's data folder
// (~/.local/share/GasArchive on Linux; XDG_DATA_HOME moves it).
QString DefaultHistoryPath();

// Reads an address. A relative SQLite path is taken from baseFolder (the current folder
// when empty); "~/" stands for the home folder. Empty, with *error, for an address that
// cannot be used (the error shows the address with its password masked).
std::optional<HistoryLocation> ParseHistoryLocation(const QString& address, QString* error,
                                                    const QString& baseFolder = QString());

// text with every password it may hold replaced by "***": the user information of an address
// ("//user:PASSWORD@"), a "password=" in a query or in libpq's keyword form. For any
// message or log line that quotes what the operator wrote.
QString MaskPasswords(const QString& text);
