#pragma once
// The upgrade of a history's records from schema 1 to schema 2, run inside the
// migration's transaction (history/HistorySchema): every record of the old table
// (records_v1) is stored again as an addition stores it (history/RecordInsert), in the
// order it was first stored, so that a record kept under two spellings of one date-time
// ("1.3.2016 0:01:00", "01.03.2016 00:01:00") becomes one, the first spelling kept.
// Each instrument's record count is counted anew; the old table is dropped.
#include "history/HistoryStatus.h"

class HistoryDatabase;

[[nodiscard]] bool CopyRecordsOfVersion1(HistoryDatabase& history, HistoryStatus* status);
