#pragma once
// An ObrViewer that records what a decoding pass does to it. Lives on the test's main
// thread; hooks let a test stop the pass or close the channel at a chosen moment.
#include "decode/ObrViewer.h"

#include <QCoreApplication>
#include <QThread>

#include <functional>

class FakeObrViewer : public ObrViewer {
public:
    QStringList lines;
    TableRows rows;
    int steps = 0;
    int putCalls = 0;
    int doneCount = 0;
    int chartCount = 0;
    bool wrongThread = false;
    std::function<void()> onTakeLines;
    std::function<void(int putCall)> onPutRows;

    QStringList TakeLines() override
    {
        Check();
        if (onTakeLines)
            onTakeLines();
        return lines;
    }
    void StepProgress(int count) override
    {
        Check();
        steps += count;
    }
    void PutRows(const TableRows& batch) override
    {
        Check();
        rows.insert(rows.end(), batch.begin(), batch.end());
        ++putCalls;
        if (onPutRows)
            onPutRows(putCalls);
    }
    void ShowDone() override
    {
        Check();
        ++doneCount;
    }
    void StartChart() override
    {
        Check();
        ++chartCount;
    }

private:
    void Check()
    {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            wrongThread = true;
    }
};
