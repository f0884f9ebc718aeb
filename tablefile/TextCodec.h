#pragma once
// Text encodings of table files: the byte-order marks, windows-1251 (the Cyrillic code
// page, so files move between Windows and Linux installations) and UTF-8.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace tablefile {

enum class TextEncoding { Cp1251, Utf8, Utf16LE, Utf16BE };

struct DetectedEncoding {
    TextEncoding encoding;
    qsizetype markLength;  // bytes of the byte-order mark to skip, 0 without one
};

// A leading byte-order mark decides; without one, text that is valid UTF-8 and holds a
// non-ASCII byte is UTF-8, any other text windows-1251.
DetectedEncoding DetectEncoding(QByteArrayView bytes);

// The text of a file's bytes, byte-order mark skipped, by DetectEncoding's rule.
QString DecodeText(QByteArrayView bytes);
// UTF-8 bytes of one field, a leading U+FEFF kept as a character.
QString DecodeUtf8Field(QByteArrayView raw);
// Every surrogate without its partner becomes U+FFFD.
void ReplaceUnpairedSurrogates(QString& text);

bool IsValidUtf8(QByteArrayView bytes);

// UTF-8 validity of a text that arrives in pieces: a character may be split between
// two pieces. Once a fault is seen the rest is not looked at.
class Utf8Validator {
public:
    void Feed(QByteArrayView piece);
    // Whether everything fed so far is UTF-8, with no character left unfinished.
    bool Valid() const { return !bad_ && pendingLength_ == 0; }
    // Whether a byte so far cannot be UTF-8 (a character still unfinished is no fault).
    bool Broken() const { return bad_; }
    bool SawNonAscii() const { return nonAscii_; }

private:
    bool bad_ = false;
    bool nonAscii_ = false;
    unsigned char pending_[4] = {};
    int pendingLength_ = 0;
};

// DetectEncoding for a text that arrives in pieces.
class EncodingDetector {
public:
    void Feed(QByteArrayView piece);
    DetectedEncoding Result() const;

private:
    QByteArray head_;  // the first bytes, up to a mark's length
    Utf8Validator utf8_;
};
QString DecodeCp1251(QByteArrayView bytes);

// Whether every character of text has a windows-1251 byte.
bool Cp1251CanEncode(QStringView text);
// Appends text in windows-1251; a character without a byte there becomes '?', so callers
// check Cp1251CanEncode first when nothing may be lost.
void AppendCp1251(QByteArray& out, QStringView text);

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

}  // namespace tablefile
