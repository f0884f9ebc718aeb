#include "settings/IniEncoding.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace ini {
namespace {

const char kCodePage[] = "windows-1251";

bool HasNonAscii(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

// The text, or nothing when the bytes are not valid in the decoder's encoding.
std::optional<QString> DecodeStrict(QStringDecoder& decoder, const QByteArray& bytes)
{
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// UTF-16 bytes may hold half of a surrogate pair, which no 8-bit file can hold: read
// it as the replacement character, so a value reads the same before and after a write.
QString WithoutLoneSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

}  // namespace

QString DecodeFileBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        return utf8.decode(bytes.mid(3));
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder utf16(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return WithoutLoneSurrogates(utf16.decode(bytes.mid(2)));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return WithoutLoneSurrogates(utf16.decode(bytes.mid(2)));
    }
    if (HasNonAscii(bytes)) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        if (const auto text = DecodeStrict(utf8, bytes))
            return *text;
    }
    QStringDecoder cp(kCodePage, QStringDecoder::Flag::Stateless);
    // A Qt built without ICU has no windows-1251: Latin-1 at least keeps every byte,
    // where an invalid decoder would read the file as empty and the next write wipe it.
    if (!cp.isValid())
        return QString::fromLatin1(bytes);
    return cp.decode(bytes);
}

QByteArray EncodeFileText(const QString& text)
{
    QStringEncoder cp(kCodePage, QStringEncoder::Flag::Stateless);
    if (!cp.isValid()) {
        const QByteArray latin1 = text.toLatin1();
        if (QString::fromLatin1(latin1) == text)
            return latin1;
    }
    const QByteArray bytes = cp.encode(text);
    // Whether the file reads back as this very text: every character survived, and the
    // bytes do not pass for UTF-8 or a byte-order mark (which a write that drops the one
    // byte invalid in UTF-8 could bring about, turning every other value into another).
    if (!cp.hasError() && DecodeFileBytes(bytes) == text)
        return bytes;
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return QByteArray("\xEF\xBB\xBF") + utf8.encode(text);
}

}  // namespace ini
