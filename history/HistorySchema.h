#pragma once
// The history's tables, one schema for SQLite and PostgreSQL, versioned: the table
// schema_version lists the migrations applied, and a history is brought up to date by
// applying the later ones in order, in one transaction.
#include "history/HistoryStatus.h"

class HistoryDatabase;

// The schema this program writes and reads.
inline constexpr int kHistorySchemaVersion = 1;

struct SchemaState {
    int version = 0;           // 0: no history tables yet
    bool otherTables = false;  // tables that are not the history's (a database of something else)
};

[[nodiscard]] bool ReadSchemaState(HistoryDatabase& history, SchemaState* state, HistoryStatus* status);

// Creates the schema or applies the migrations it lacks. Two processes doing it at once
// are serialised; the second finds the work done.
[[nodiscard]] bool MigrateSchema(HistoryDatabase& history, HistoryStatus* status);
