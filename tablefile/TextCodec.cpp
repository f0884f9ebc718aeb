#include "tablefile/TextCodec.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace tablefile {
namespace {

// windows-1251 bytes 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order. Byte 0x98 has
// no character in the code page: it is taken as U+0098, as browsers do, so that every
// byte reads back to the same byte and no file is refused.
constexpr std::array<char16_t, 64> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

struct ReverseEntry {
    char16_t ch;
    unsigned char byte;
};

constexpr std::array<ReverseEntry, 64> MakeReverse()
{
    std::array<ReverseEntry, 64> table{};
    for (int i = 0; i < 64; ++i)
        table[i] = {kCp1251High[i], static_cast<unsigned char>(0x80 + i)};
    std::sort(table.begin(), table.end(), [](const ReverseEntry& a, const ReverseEntry& b) { return a.ch < b.ch; });
    return table;
}
constexpr std::array<ReverseEntry, 64> kCp1251Reverse = MakeReverse();

// The windows-1251 byte of ch, or -1.
inline int Cp1251Byte(char16_t ch)
{
    if (ch < 0x80)
        return ch;
    if (ch >= 0x0410 && ch <= 0x044F)
        return 0xC0 + (ch - 0x0410);
    const auto it = std::lower_bound(kCp1251Reverse.begin(), kCp1251Reverse.end(), ch,
                                     [](const ReverseEntry& e, char16_t c) { return e.ch < c; });
    if (it != kCp1251Reverse.end() && it->ch == ch)
        return it->byte;
    return -1;
}

}  // namespace

namespace {

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte no sequence starts with.
inline int SequenceLength(unsigned char c)
{
    if ((c & 0xE0) == 0xC0)
        return 2;
    if ((c & 0xF0) == 0xE0)
        return 3;
    if ((c & 0xF8) == 0xF0)
        return 4;
    return 0;
}

// Whether the complete sequence at p (its length from its lead byte) is a character:
// overlong forms, surrogates and code points past U+10FFFF are not.
bool IsCharacter(const unsigned char* p, int length)
{
    static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    char32_t cp = p[0] & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    return cp >= kMin[length] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}  // namespace

void Utf8Validator::Feed(QByteArrayView piece)
{
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* const end = p + piece.size();
    if (bad_)
        return;
    // A character begun in the previous piece.
    if (pendingLength_ > 0) {
        const int length = SequenceLength(pending_[0]);
        while (pendingLength_ < length && p < end)
            pending_[pendingLength_++] = *p++;
        if (pendingLength_ < length)
            return;
        pendingLength_ = 0;
        if (!IsCharacter(pending_, length)) {
            bad_ = true;
            return;
        }
    }
    while (p < end) {
        // Most of a table is ASCII: step over it eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ull)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        nonAscii_ = true;
        const int length = SequenceLength(c);
        if (length == 0) {
            bad_ = true;
            return;
        }
        if (end - p < length) {
            // Continued in the next piece; what has come so far must fit a sequence.
            for (const unsigned char* q = p + 1; q < end; ++q) {
                if ((*q & 0xC0) != 0x80) {
                    bad_ = true;
                    return;
                }
            }
            pendingLength_ = int(end - p);
            std::memcpy(pending_, p, std::size_t(pendingLength_));
            return;
        }
        if (!IsCharacter(p, length)) {
            bad_ = true;
            return;
        }
        p += length;
    }
}

bool IsValidUtf8(QByteArrayView bytes)
{
    Utf8Validator validator;
    validator.Feed(bytes);
    return validator.Valid();
}

void EncodingDetector::Feed(QByteArrayView piece)
{
    if (head_.size() < 3)
        head_.append(piece.first(std::min<qsizetype>(piece.size(), 3 - head_.size())));
    utf8_.Feed(piece);
}

DetectedEncoding EncodingDetector::Result() const
{
    if (head_.startsWith(QByteArrayView(kUtf8Mark)))
        return {TextEncoding::Utf8, 3};
    if (head_.startsWith(QByteArrayView("\xFF\xFE", 2)))
        return {TextEncoding::Utf16LE, 2};
    if (head_.startsWith(QByteArrayView("\xFE\xFF", 2)))
        return {TextEncoding::Utf16BE, 2};
    if (utf8_.SawNonAscii() && utf8_.Valid())
        return {TextEncoding::Utf8, 0};
    return {TextEncoding::Cp1251, 0};
}

DetectedEncoding DetectEncoding(QByteArrayView bytes)
{
    EncodingDetector detector;
    detector.Feed(bytes);
    return detector.Result();
}

QString DecodeCp1251(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char b : bytes) {
        const auto c = static_cast<unsigned char>(b);
        *out++ = c < 0x80 ? char16_t(c) : c >= 0xC0 ? char16_t(0x0410 + (c - 0xC0)) : kCp1251High[c - 0x80];
    }
    return text;
}

void ReplaceUnpairedSurrogates(QString& text)
{
    const qsizetype size = text.size();
    QChar* units = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        if (units[i].isHighSurrogate() && i + 1 < size && units[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (units[i].isSurrogate())
            units[i] = QChar::ReplacementCharacter;
    }
}

QString DecodeUtf8Field(QByteArrayView raw)
{
    // Qt drops a leading byte-order mark while decoding; inside a table it is a
    // character of the cell (the file's own mark is gone by now) and is kept.
    if (raw.startsWith(QByteArrayView(kUtf8Mark))) {
        QStringDecoder decoder(QStringDecoder::Utf8,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return decoder.decode(raw);
    }
    return QString::fromUtf8(raw);
}

QString DecodeText(QByteArrayView bytes)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const QByteArrayView body = bytes.sliced(detected.markLength);
    switch (detected.encoding) {
    case TextEncoding::Cp1251: return DecodeCp1251(body);
    case TextEncoding::Utf8: return DecodeUtf8Field(body);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        // The file's mark is already skipped: a second one is text and stays.
        QStringDecoder decoder(detected.encoding == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                          : QStringDecoder::Utf16BE,
                               QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        QString text = decoder.decode(body);
        // A malformed file's lone surrogate has no form in any file we write.
        ReplaceUnpairedSurrogates(text);
        return text;
    }
    }
    return {};
}

bool Cp1251CanEncode(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return Cp1251Byte(ch.unicode()) >= 0; });
}

void AppendCp1251(QByteArray& out, QStringView text)
{
    const qsizetype start = out.size();
    out.resize(start + text.size());
    char* p = out.data() + start;
    for (const QChar ch : text) {
        const int b = Cp1251Byte(ch.unicode());
        *p++ = static_cast<char>(b >= 0 ? b : '?');
    }
}

}  // namespace tablefile
