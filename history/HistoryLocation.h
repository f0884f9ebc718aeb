#pragma once
// Where the history lives: a SQLite file (the default, one per user) or a PostgreSQL
// database that a team shares. Written as "sqlite:PATH" (or a bare path) or
// "postgresql://USER[:PASSWORD]@HOST[:PORT]/DBNAME".
#include <QString>

#include <optional>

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

    // The address as messages show it: a password is replaced by "***".
    QString Display() const;
};

// The default history file: history.sqlite in the user's data folder
// (~/.local/share/GasArchive on Linux; XDG_DATA_HOME moves it).
QString DefaultHistoryPath();

// Reads an address. A relative SQLite path is taken from baseFolder (the current folder
// when empty); "~/" stands for the home folder. Empty, with *error, for an address that
// cannot be used.
std::optional<HistoryLocation> ParseHistoryLocation(const QString& address, QString* error,
                                                    const QString& baseFolder = QString());
