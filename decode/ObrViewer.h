#pragma once
// What the decoding pass needs of whoever shows its results (the main window, or the
// command line's console). Every call runs on the viewer's thread, through the pass's
// SyncChannel, while the pass waits.
#include "common/TableRow.h"

#include <QStringList>

class ObrViewer {
public:
    virtual ~ObrViewer() = default;
    // A copy of the raw-line buffer (Memo1).
    virtual QStringList TakeLines() = 0;
    // ProgressBar1's position goes up by count.
    virtual void StepProgress(int count) = 0;
    // Writes rows at the bottom of the table, each by the growth rule: a new row is
    // appended first when cell (column 1, row 1) is not empty; the row's cells are
    // written in the order column 1, column 0, column 2.
    virtual void PutRows(const TableRows& rows) = 0;
    // Label1 shows "Выполнено!".
    virtual void ShowDone() = 0;
    // Starts a chart pass over the table (the window clears nothing here: the Read
    // command has cleared the series before the download).
    virtual void StartChart() = 0;
};
