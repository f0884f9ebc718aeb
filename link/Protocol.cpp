/*
 * Builds and checks the read request and its reply, both closed by a ModbusCrc16 stored low byte
 * first. MakeReadRequest and ParseReadRequest mirror each other, as do MakeReply and
 * IsFramedReply, so a change to one side must be made to the other.
 */
#include "link/Protocol.h"

uint16_t ModbusCrc16(const uint8_t* bytes, uint8_t count)
{
    uint16_t crc = 0xFFFF;
    for (unsigned i = 0; i < count; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

std::array<uint8_t, 8> MakeReadRequest(int page, int half)
{
    std::array<uint8_t, 8> request{0x01, 0x41, 0x00, 0x00, 0x00, 0x80, 0x00, 0x00};
    request[2] = uint8_t(page);
    // Bytes 2 and 3 form the start address, high byte first: page 18, half 1 gives 0x12 0x80,
    // address 0x1280.
    request[3] = uint8_t(half << 7);
    const uint16_t crc = ModbusCrc16(request.data(), 6);
    request[6] = uint8_t(crc & 0xFF);
    request[7] = uint8_t((crc & 0xFF00) >> 8);
    return request;
}

QByteArray ReplyData(const QByteArray& reply) { return reply.mid(wire::kReplyDataOffset, wire::kBlockSize); }

// Reads 8 bytes from r without a length check; *page and *half are written only on success.
bool ParseReadRequest(const uint8_t* r, int* page, int* half)
{
    if (r[0] != wire::kInstrumentAddress || r[1] != wire::kReadFunction || r[4] != 0x00 || r[5] != 0x80)
        return false;
    if (r[3] != 0x00 && r[3] != 0x80)
        return false;
    const uint16_t crc = ModbusCrc16(r, 6);
    if (r[6] != (crc & 0xFF) || r[7] != (crc >> 8))
        return false;
    *page = r[2];
    *half = r[3] >> 7;
    return true;
}

QByteArray MakeReply(const uint8_t* data128)
{
    // The buffer starts uninitialized, but 3 header, 128 data and 2 CRC bytes fill all 133.
    QByteArray reply(wire::kReplySize, Qt::Uninitialized);
    auto* out = reinterpret_cast<uint8_t*>(reply.data());
    out[0] = wire::kInstrumentAddress;
    out[1] = wire::kReadFunction;
    out[2] = wire::kBlockSize;
    for (int i = 0; i < wire::kBlockSize; ++i)
        out[3 + i] = data128[i];
    const uint16_t crc = ModbusCrc16(out, 131);
    out[131] = uint8_t(crc & 0xFF);
    out[132] = uint8_t(crc >> 8);
    return reply;
}

QByteArray MakeUnframedReply(const uint8_t* data128)
{
    QByteArray reply = MakeReply(data128);
    reply[wire::kReplySize - 2] = 0;
    reply[wire::kReplySize - 1] = 0;
    return reply;
}

bool IsFramedReply(const QByteArray& reply)
{
    // The size must be checked first, as the fixed indexes below rely on it.
    if (reply.size() != wire::kReplySize)
        return false;
    const auto* r = reinterpret_cast<const uint8_t*>(reply.constData());
    if (r[0] != wire::kInstrumentAddress || r[1] != wire::kReadFunction)
        return false;
    const uint16_t crc = ModbusCrc16(r, wire::kReplySize - 2);
    return r[wire::kReplySize - 2] == (crc & 0xFF) && r[wire::kReplySize - 1] == (crc >> 8);
}
