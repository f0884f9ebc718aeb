#pragma once
// The wire format of the instrument's one command: the archive read request, its
// 133-byte reply and the CRC-16/MODBUS that frames both. Pure functions only, so the
// download, the simulator and the tests share one definition.
#include "common/ArchiveFacts.h"

#include <QByteArray>
#include <array>
#include <cstdint>

namespace wire {
constexpr int kPages = 256;           // archive pages of 256 bytes
constexpr int kHalves = 2;            // each page read as two blocks
constexpr int kBlockSize = 128;       // data bytes a reply carries
constexpr int kReplySize = 133;       // 3 leading bytes, the block, 2 CRC bytes
constexpr int kReplyDataOffset = 3;
constexpr int kRequestSize = 8;
constexpr uint8_t kInstrumentAddress = 0x01;
constexpr uint8_t kReadFunction = 0x41;
}  // namespace wire
static_assert(wire::kPages * wire::kHalves * wire::kBlockSize == archive::kSize, "the blocks cover the archive");

// CRC-16/MODBUS (poly 0xA001 reflected, init 0xFFFF, no final XOR). The count is 8-bit
// as the instrument's firmware has it: 0 bytes give 0xFFFF.
uint16_t ModbusCrc16(const uint8_t* bytes, uint8_t count);

// The 8-byte read request for block (page 0-255, half 0-1).
std::array<uint8_t, 8> MakeReadRequest(int page, int half);

// The archive address a block starts at.
constexpr int BlockAddress(int page, int half) { return page * 256 + half * 128; }

// True when the reply read for a block has the one length the download accepts; its
// leading bytes and CRC are not examined, as the instrument's own service program does
// not examine them either.
constexpr bool IsReplyLengthRight(qsizetype received) { return received == wire::kReplySize; }

// The block's data bytes of a reply of the right length.
QByteArray ReplyData(const QByteArray& reply);

// What the simulator checks of an incoming request: address 1, function 0x41, a byte
// count of 128, a block-aligned start address and a good CRC. On success *page and
// *half name the block asked for.
bool ParseReadRequest(const uint8_t* request8, int* page, int* half);

// The full 133-byte reply for a block: 01 41 80, the 128 data bytes, CRC low byte first.
QByteArray MakeReply(const uint8_t* data128);
