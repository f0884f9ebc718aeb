#pragma once
// The history's tables, one schema for SQLite and PostgreSQL, versioned: the table
// schema_version lists the migrations applied, and a history is brought up to date by
// applying the later ones in order, in one transaction. Here too are the rules that
// judge a history's version as it opens; docs/ARCHITECTURE.md says how to change the
// schema.
#include "history/HistoryDatabase.h"
#include "history/HistoryStatus.h"

#include <memory>

// Opens the history at location: connects, then judges its schema. For writing, a
// history that is missing is created and an older schema brought up to date; for
// reading nothing is changed: an older schema is read as it is, and a history with no
// tables yet reads as empty. A newer schema (the message names the version it needs),
// or a SQLite file that is not a history, is refused and left as it is; a PostgreSQL
// database that holds other tables takes the history's beside them. Null with *status
// on failure.
std::unique_ptr<HistoryDatabase> OpenHistoryDatabase(const HistoryLocation& location, HistoryDatabase::Access access,
                                                     HistoryStatus* status);

// The schema this program writes; it reads this one and every older one.
inline constexpr int kHistorySchemaVersion = 2;

struct SchemaState {
    int version = 0;           // 0: no history tables yet
    bool otherTables = false;  // tables that are not the history's (a database of something else)
};

[[nodiscard]] bool ReadSchemaState(HistoryDatabase& history, SchemaState* state, HistoryStatus* status);

// Creates the schema or applies the migrations it lacks. Two processes doing it at once
// are serialised; the second finds the work done.
[[nodiscard]] bool MigrateSchema(HistoryDatabase& history, HistoryStatus* status);
