#pragma once
// The wire format of the instrument's one command: the archive read request, its
// 133-byte reply and the CRC-16/MODBUS that frames both. Pure functions only, so the
// download, the simulator and the tests share one definition.
#include "common/ArchiveFacts.h"

#include <QByteArray>

#include <array>
#include <cstdint>

namespace wire {
constexpr int kPages = 256;      // archive pages of 256 bytes
constexpr int kHalves = 2;       // each page read as two blocks
constexpr int kBlockSize = 128;  // data bytes a reply carries
constexpr int kReplySize = 133;  // 3 leading bytes, the block, 2 CRC bytes
constexpr int kReplyDataOffset = 3;
constexpr int kRequestSize = 8;
constexpr uint8_t kInstrumentAddress = 0x01;
constexpr uint8_t kReadFunction = 0x41;
constexpr int kBlocks = kPages * kHalves;  // requests a whole download makes
}  // namespace wire
static_assert(wire::kPages * wire::kHalves * wire::kBlockSize == archive::kSize, "the blocks cover the archive");

// CRC-16/MODBUS (poly 0xA001 reflected, init 0xFFFF, no final XOR). The count is 8-bit
// as the instrument's firmware has it: 0 bytes give 0xFFFF.
uint16_t ModbusCrc16(const uint8_t* bytes, uint8_t count);

// The 8-byte read request for block (page 0-255, half 0-1).
std::array<uint8_t, 8> MakeReadRequest(int page, int half);

// The archive address a block starts at.
constexpr int BlockAddress(int page, int half) { return page * 256 + half * 128; }

// Block number 0-511 of (page, half), in address order, and back.
constexpr int BlockIndex(int page, int half) { return page * wire::kHalves + half; }
constexpr int BlockPage(int block) { return block / wire::kHalves; }
constexpr int BlockHalf(int block) { return block % wire::kHalves; }

// The block's data bytes of a reply of the right length.
QByteArray ReplyData(const QByteArray& reply);

// What the simulator checks of an incoming request: address 1, function 0x41, a byte
// count of 128, a block-aligned start address and a good CRC. On success *page and
// *half name the block asked for.
bool ParseReadRequest(const uint8_t* request8, int* page, int* half);

// The full 133-byte reply for a block: 01 41 80, the 128 data bytes, CRC low byte first.
QByteArray MakeReply(const uint8_t* data128);
// The same reply from an instrument that frames nothing: its last two bytes are 00 00.
QByteArray MakeUnframedReply(const uint8_t* data128);

// True when a reply carries the framing above: 133 bytes beginning 01 41 whose last two
// bytes are the CRC-16/MODBUS of the first 131, low byte first. Whether an instrument
// frames its replies is learned per download (link/FramingJudge.h).
bool IsFramedReply(const QByteArray& reply);
