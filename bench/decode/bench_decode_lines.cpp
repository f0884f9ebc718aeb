// Archive lines to row texts, the decoding pass's inner work, beside a plain deep copy
// of the same lines (the least any pass that makes new texts must spend).
#include "BenchData.h"
#include "decode/LineDecoder.h"

#include <QElapsedTimer>

#include <cstdio>

// Decodes one fixed set of a million generated lines five times and, after each pass, copies the
// same lines, so both rates are taken under similar conditions. Rates are in lines per second,
// with processor time judged against the goal and wall time shown beside it.
int main()
{
    constexpr int kLines = 1'000'000;
    const QStringList lines = BenchArchiveLines(kLines, 42);
    const QChar point = SystemDecimalPoint();

    std::vector<double> decodeRates, decodeWallRates, copyRates;
    std::size_t rowsMade = 0;
    for (int run = 0; run < 5; ++run) {
        TableRows rows;
        rows.reserve(kLines);
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuSeconds();
        // Each line is decoded straight into a new last row, which is taken off again unless the
        // line proves to be a Row.
        for (const QString& line : lines)
            if (DecodeArchiveLine(line, point, rows.emplace_back()) != LineKind::Row)
                rows.pop_back();
        // Dropped lines count too: half a second for the million would be exactly the goal of
        // 2,000,000.
        decodeRates.push_back(kLines / (CpuSeconds() - cpuStart));
        decodeWallRates.push_back(kLines / (timer.nsecsElapsed() / 1e9));
        rowsMade = rows.size();

        std::vector<QString> copies;
        copies.reserve(kLines);
        const double copyStart = CpuSeconds();
        // Built from pointer and length to copy the characters; copying the QString itself would
        // only share them.
        for (const QString& line : lines)
            copies.emplace_back(line.constData(), line.size());
        copyRates.push_back(kLines / (CpuSeconds() - copyStart));
    }
    const double rate = Median(decodeRates);
    std::printf(
        "archive lines to row texts: %.0f lines/s of processor time (median of %zu, %zu rows; wall %.0f lines/s), "
        "goal >= 2000000 lines/s, ratio %.2f\n",
        rate, decodeRates.size(), rowsMade, Median(decodeWallRates), rate / 2e6);
    std::printf("reference, deep copy of the same lines: %.0f lines/s of processor time\n", Median(copyRates));
    return 0;
}
