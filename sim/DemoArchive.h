#pragma once
// A made-up but plausible instrument archive for the simulator: eight working days of
// readings about once a minute, a different substance each day, threshold-1 and
// threshold-2 excursions, a few minutes of sensor failure, and the unused rest of the
// memory left empty (0xFF). The same seed always gives the same bytes.
#include <cstdint>
#include <vector>

std::vector<uint8_t> MakeDemoArchive(uint32_t seed = 20240311);

// One archive record in the instrument's 8-byte layout.
struct DemoRecord {
    uint16_t tenths = 0;  // concentration in tenths
    int year = 2013, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    int substance = 0;  // 0-63
    uint8_t flags = 0;  // bit 0 threshold 1, bit 1 threshold 2, bit 2 failure
};
void EncodeRecord(const DemoRecord& record, uint8_t* out8);
