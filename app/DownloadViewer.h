#pragma once
// What one download and its decoding pass see of the main window. The Read command
// starts each download with a viewer of its own; once a newer Read has reset the
// window, an older download that is still winding down (a stopped one handing over
// the lines it had built) is no longer heard, so it cannot mix into the new table.
#include "decode/ObrViewer.h"
#include "link/PotokViewer.h"

#include <functional>

class DownloadViewer : public PotokViewer, public ObrViewer {
public:
    // current: whether this download is still the window's latest.
    DownloadViewer(PotokViewer& potokViewer, ObrViewer& obrViewer, std::function<bool()> current)
        : potok_(potokViewer), obr_(obrViewer), current_(std::move(current))
    {}

    void AddArchiveLines(const QStringList& lines) override
    {
        if (current_())
            potok_.AddArchiveLines(lines);
    }
    void AddConsoleLine(const QString& text) override
    {
        if (current_())
            potok_.AddConsoleLine(text);
    }
    void NotePurgeFailure() override
    {
        if (current_())
            potok_.NotePurgeFailure();
    }
    void ShowReceived(const QString& text) override
    {
        if (current_())
            potok_.ShowReceived(text);
    }
    void ShowProcessing() override
    {
        if (current_())
            potok_.ShowProcessing();
    }
    void ResetReadButton() override
    {
        if (current_())
            potok_.ResetReadButton();
    }
    void StartDecoding() override
    {
        if (current_())
            potok_.StartDecoding();
    }

    QStringList TakeLines() override { return current_() ? obr_.TakeLines() : QStringList(); }
    void StepProgress(int count) override
    {
        if (current_())
            obr_.StepProgress(count);
    }
    void PutRows(const TableRows& rows) override
    {
        if (current_())
            obr_.PutRows(rows);
    }
    void ShowDone() override
    {
        if (current_())
            obr_.ShowDone();
    }
    void StartChart() override
    {
        if (current_())
            obr_.StartChart();
    }

private:
    PotokViewer& potok_;
    ObrViewer& obr_;
    std::function<bool()> current_;
};
