#pragma once
// The bodies of the fuzz targets: each takes one input, runs it through the code under
// test and checks what must hold for any input, aborting when it does not. The libFuzzer
// entry points and the regression test (tests/fuzz) both call these, so a saved crash
// replays through exactly the code that found it.
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Creates the one QCoreApplication the targets need (event dispatcher, application
// path), unless one exists already.
void EnsureApplication();

// ParseArchiveLine and DecodeArchiveLine on the input read as UTF-16 and as Latin-1,
// checked against an independent reading of the archive line format.
int ArchiveLineOneInput(const uint8_t* data, size_t size);
// DecodeTx1 on the input as a file; what it reads must survive EncodeTx1 unchanged.
int Tx1OneInput(const uint8_t* data, size_t size);
// The settings file: the input as settings.ini, read and written through
// SettingsStore; a write changes the one value and keeps every other.
int SettingsOneInput(const uint8_t* data, size_t size);
// One whole download through potok, fed by a port whose set-up results and replies
// come from the input; its ending must be one of the table of endings.
int DownloadOneInput(const uint8_t* data, size_t size);

}  // namespace fuzz
