/*
 * Builds a synthetic 8-day archive image in memory. MakeDemoArchive starts from a buffer full of
 * 0xFF and appends records in time order from offset 0, so what it does not reach stays empty;
 * EncodeRecord packs each one. At roughly 600 records a day the eight days take about 38,400
 * bytes.
 */
#include "sim/DemoArchive.h"

#include "common/ArchiveFacts.h"

#include <cmath>
#include <random>

namespace {

constexpr uint16_t kThreshold1 = 200;  // 20.0
constexpr uint16_t kThreshold2 = 500;  // 50.0
// toluene, petrol, ethanol, benzene, white spirit, acetone, kerosene, dichloroethane
constexpr int kDaySubstance[] = {12, 1, 17, 2, 14, 0, 8, 4};
}  // namespace

void EncodeRecord(const DemoRecord& r, uint8_t* out)
{
    out[0] = uint8_t(r.tenths & 0xFF);
    out[1] = uint8_t(r.tenths >> 8);
    // The six substance bits are spread, lowest pair first, over the top two bits of the second,
    // minute and hour bytes. Substance 17 (binary 010001) puts 01 here, 00 in the next byte and 01
    // in the one after.
    out[2] = uint8_t((r.second & 0x3F) | ((r.substance & 0x03) << 6));
    out[3] = uint8_t((r.minute & 0x3F) | (((r.substance >> 2) & 0x03) << 6));
    out[4] = uint8_t((r.hour & 0x3F) | (((r.substance >> 4) & 0x03) << 6));
    out[5] = uint8_t(r.day);
    // Four bits hold the year, so it must lie in 2013 to 2028; March 2024 gives 0xB3.
    out[6] = uint8_t(((r.year - 2013) << 4) | (r.month & 0x0F));
    out[7] = r.flags;
}

std::vector<uint8_t> MakeDemoArchive(uint32_t seed)
{
    std::vector<uint8_t> archive(archive::kSize, 0xFF);
    std::mt19937 rng(seed);
    // All draws share one generator, so adding or reordering a draw changes every later record.
    auto uniform = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

    size_t offset = 0;
    for (int dayIndex = 0; dayIndex < 8; ++dayIndex) {
        DemoRecord r;
        r.year = 2024;
        r.month = 3;
        r.day = 11 + dayIndex;
        r.substance = kDaySubstance[dayIndex];
        // A working day from about 08:00 to 18:00; the instrument is off at night.
        int t = 8 * 3600 + uniform(0, 40);
        const int end = 18 * 3600;
        // Each day one excursion: above threshold 1 always, above threshold 2 every other day.
        const int peakAt = 10 * 3600 + uniform(0, 5 * 3600);
        // In tenths. Odd days peak at no more than 360, and with base, drift and noise reach at
        // most 448, short of threshold 2.
        const double peak = (dayIndex % 2 == 0) ? 650 + uniform(0, 200) : 260 + uniform(0, 100);
        const int failureFrom = dayIndex == 2 ? 11 * 3600 : -1;
        const double base = 30 + uniform(0, 40);
        // The bound also keeps the archive's last 8 bytes unwritten.
        for (; t < end && offset + 8 <= size_t(archive::kSize) - 8; t += 60 + uniform(-4, 4)) {
            r.hour = t / 3600;
            r.minute = t / 60 % 60;
            r.second = t % 60;
            const double drift = 12 * std::sin(t / 5400.0 + dayIndex);
            const double wave = peak * std::exp(-std::pow((t - peakAt) / 1500.0, 2));
            const double value = std::max(0.0, base + drift + wave + uniform(-6, 6));
            r.tenths = uint16_t(std::lround(value));
            r.flags = 0;
            if (r.tenths >= kThreshold2)
                r.flags = 0x03;
            else if (r.tenths >= kThreshold1)
                r.flags = 0x01;
            // Runs after the threshold checks so that failure replaces their flags instead of
            // joining them.
            if (failureFrom >= 0 && t >= failureFrom && t < failureFrom + 5 * 60) {
                r.tenths = 0;
                r.flags = 0x04;
            }
            EncodeRecord(r, archive.data() + offset);
            offset += 8;
        }
    }
    return archive;
}
