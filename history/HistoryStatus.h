#pragma once
// The outcome of a history operation: done, or what went wrong, in the words the
// operator reads (a URL's password is never among them).
#include <QString>

enum class HistoryFault {
    None,
    CannotOpen,      // no file, no server, refused log-in, no permission
    NotADatabase,    // the file is not a SQLite database
    Damaged,         // the database is malformed
    NotAHistory,     // a database of something else, or of a newer version of this program
    Busy,            // another process held the history longer than we wait
    ConnectionLost,  // the server went away during the work
    Failed,          // anything else the database reported
};

struct HistoryStatus {
    HistoryFault fault = HistoryFault::None;
    QString message;

    bool Ok() const { return fault == HistoryFault::None; }
    static HistoryStatus Fail(HistoryFault fault, QString message) { return {fault, std::move(message)}; }
};
