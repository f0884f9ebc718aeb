/*
 * Turns archive bytes into hex lines, splits text into a list of lines, and walks such lists to
 * build table rows. LinesOfImage feeds blocks to AppendBlockLines; DecodeLines drives
 * ArchiveLineWalk, which decides where decoding ends.
 */
#include "decode/ArchiveLines.h"

#include "common/ArchiveFacts.h"

namespace {
constexpr int kBlockSize = 128;
const char kHex[] = "0123456789ABCDEF";
}  // namespace

// Bytes past the last whole group give no line.
void AppendBlockLines(QByteArrayView data, bool lastBlock, QStringList& lines)
{
    const qsizetype groups = data.size() / archive::kRecordSize;
    for (qsizetype g = 0; g < groups; ++g) {
        if (lastBlock && g == groups - 1) {
            lines.append(QString::fromUtf16(kSystemInfoLine));
            break;
        }
        QString line(2 * archive::kRecordSize, Qt::Uninitialized);
        QChar* out = line.data();
        for (int k = 0; k < archive::kRecordSize; ++k) {
            // Unsigned, because a negative char would make byte >> 4 an index below zero.
            const auto byte = uint8_t(data[g * archive::kRecordSize + k]);
            *out++ = QLatin1Char(kHex[byte >> 4]);
            *out++ = QLatin1Char(kHex[byte & 0x0F]);
        }
        lines.append(std::move(line));
    }
}

QStringList LinesOfImage(QByteArrayView image)
{
    QStringList lines;
    lines.reserve(image.size() / archive::kRecordSize);
    for (qsizetype at = 0; at < image.size(); at += kBlockSize)
        AppendBlockLines(image.sliced(at, std::min<qsizetype>(kBlockSize, image.size() - at)),
                         at + kBlockSize >= image.size(), lines);
    return lines;
}

QStringList LinesOfText(QByteArrayView text)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        qsizetype stop = end;
        if (stop > start && text.at(stop - 1) == '\r')
            --stop;
        lines.append(QString::fromUtf8(text.sliced(start, stop - start)));
        // After a final '\n' start equals the text's size, so the loop ends without adding an
        // empty line.
        start = end + 1;
    }
    return lines;
}

// Keeps a reference to lines, so the list must outlive the walk.
ArchiveLineWalk::ArchiveLineWalk(const QStringList& lines, bool closed, QChar decimalPoint)
    : lines_(lines), decimalPoint_(decimalPoint), end_(closed && !lines.isEmpty() ? lines.size() - 1 : lines.size())
{}

LineKind ArchiveLineWalk::Next(TableRows& rows)
{
    // Decoded straight into its place at the end of rows.
    const LineKind kind = DecodeArchiveLine(lines_.at(next_++), decimalPoint_, rows.emplace_back());
    // The row was added before its line was decoded, so it is taken off again when the line gives
    // none.
    if (kind != LineKind::Row)
        rows.pop_back();
    // next_ has already moved past this line, so AtEnd holds from here on.
    if (kind == LineKind::NotRecord)
        end_ = next_;
    return kind;
}

DecodedLines DecodeLines(const QStringList& lines, bool closed, QChar decimalPoint, std::vector<QByteArray>* raw)
{
    DecodedLines decoded;
    if (raw)
        raw->clear();
    decoded.rows.reserve(size_t(lines.size()) + 1);
    decoded.rows.push_back(HeaderRow());
    ArchiveLineWalk walk(lines, closed, decimalPoint);
    while (!walk.AtEnd()) {
        const LineKind kind = walk.Next(decoded.rows);
        if (kind == LineKind::NotRecord)
            decoded.notRecord = walk.Index();
        // The first 16 hex characters become 8 bytes. rows starts with the header, so raw[i]
        // belongs to rows[i + 1].
        if (kind == LineKind::Row && raw)
            raw->push_back(QByteArray::fromHex(lines.at(walk.Index()).left(2 * archive::kRecordSize).toLatin1()));
    }
    return decoded;
}
