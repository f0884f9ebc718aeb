// The Sort command's ordering of 1,000,000 decoded rows, beside std::sort of the same
// number of bare 64-bit keys (the floor for any comparison sort of that many rows).
#include "BenchData.h"
#include "decode/LineDecoder.h"
#include "decode/RowSort.h"

#include <QElapsedTimer>

#include <cstdio>

int main()
{
    constexpr int kRows = 1'000'000;
    const QChar point = SystemDecimalPoint();
    TableRows source;
    source.reserve(kRows);
    {
        QStringList lines = BenchArchiveLines(kRows + kRows / 16, 7);
        TableRow row;
        for (const QString& line : lines)
            if (source.size() < std::size_t(kRows) && DecodeArchiveLine(line, point, row) == LineKind::Row)
                source.push_back(row);
    }
    // Many equal date-times too, so the tie-breaks by columns 1 and 2 are paid for.
    for (std::size_t i = 0; i < source.size(); i += 10)
        source[i].Set(0, source[i / 2][0]);

    std::vector<double> sortSeconds, sortWallSeconds, floorSeconds;
    for (int run = 0; run < 3; ++run) {
        TableRows rows = source;
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = CpuSeconds();
        SortTableRows(rows, point);
        sortSeconds.push_back(CpuSeconds() - cpuStart);
        sortWallSeconds.push_back(timer.nsecsElapsed() / 1e9);

        QRandomGenerator random(run);
        std::vector<quint64> keys(source.size());
        for (quint64& k : keys)
            k = random.generate64();
        const double floorStart = CpuSeconds();
        std::sort(keys.begin(), keys.end());
        floorSeconds.push_back(CpuSeconds() - floorStart);
    }
    const double seconds = Median(sortSeconds);
    std::printf("sorting %zu rows: %.3f s of processor time (median of %zu; wall %.3f s), goal <= 1.5 s, ratio %.2f\n",
                source.size(), seconds, sortSeconds.size(), Median(sortWallSeconds), seconds / 1.5);
    std::printf("reference, std::sort of as many 64-bit keys: %.3f s of processor time\n", Median(floorSeconds));
    return 0;
}
