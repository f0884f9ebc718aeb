#include "tablefile/WorkbookCheck.h"

#include <QXmlStreamReader>

#include <zlib.h>

namespace tablefile {
namespace {

constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr quint32 kDirectoryEntry = 0x02014b50;
constexpr quint32 kLocalHeader = 0x04034b50;
constexpr qsizetype kEndOfDirectorySize = 22;
constexpr qsizetype kDirectoryEntrySize = 46;
constexpr qsizetype kLocalHeaderSize = 30;
const QByteArrayView kSheetPart("xl/worksheets/sheet1.xml");

quint32 Le16(const char* p) { return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8; }

quint32 Le32(const char* p) { return Le16(p) | Le16(p + 2) << 16; }

// Reads one small XML part as it is inflated and tells whether it is complete.
class XmlPartReader {
public:
    void Feed(QByteArrayView piece)
    {
        xml_.addData(piece.toByteArray());
        Drain();
    }
    // True when the part ended as a complete, well-formed document.
    bool Finish()
    {
        Drain();
        // Fed in pieces, the reader cannot know the data has ended and waits for more
        // after the root element; that is the only error a complete part may show.
        const bool ended = !xml_.hasError() || xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError;
        return ended && rootClosed_;
    }

private:
    void Drain()
    {
        while (!xml_.atEnd()) {
            const QXmlStreamReader::TokenType token = xml_.readNext();
            if (token == QXmlStreamReader::Invalid)
                return;  // more data needed, or a real error seen by Finish()
            if (token == QXmlStreamReader::EndElement && --depth_ == 0)
                rootClosed_ = true;
            if (token == QXmlStreamReader::StartElement)
                ++depth_;
        }
    }

    QXmlStreamReader xml_;
    int depth_ = 0;
    bool rootClosed_ = false;
};

// Reads the sheet, the one large part, by its bytes: its row and cell elements are
// counted where each "<" is followed by "row " or "c ", text inside cells being escaped,
// and its end must close the last row and the document. Much quicker than an XML reader
// on a million rows, and a truncated sheet still shows as too few cells or a broken end.
class SheetReader {
public:
    void Feed(QByteArrayView piece)
    {
        QByteArray buffer = carry_ + piece.toByteArray();
        const qsizetype carried = carry_.size();
        for (qsizetype at = buffer.indexOf('<'); at >= 0; at = buffer.indexOf('<', at + 1)) {
            const QByteArrayView rest = QByteArrayView(buffer).sliced(at);
            if (rest.startsWith("<c ") && at + 3 > carried)
                ++cells_;
            else if (rest.startsWith("<row ") && at + 5 > carried)
                ++rows_;
        }
        carry_ = buffer.right(4);
        tail_ = piece.size() >= kTail ? piece.last(kTail).toByteArray() : (tail_ + piece.toByteArray()).right(kTail);
    }
    bool Finish() const
    {
        return tail_.endsWith("</worksheet>") && (rows_ == 0 || tail_.contains("</row></sheetData>"));
    }
    qsizetype Rows() const { return rows_; }
    qsizetype Cells() const { return cells_; }

private:
    static constexpr qsizetype kTail = 256;  // past the page margins that follow the rows
    QByteArray carry_;
    QByteArray tail_;
    qsizetype rows_ = 0;
    qsizetype cells_ = 0;
};

// Inflates one stored or deflated part, handing the output to reader; checks its size
// and checksum against the directory's.
template <typename Reader>
bool InflatePart(QByteArrayView data, quint32 method, quint32 size, quint32 crc, Reader* reader)
{
    if (method == 0) {
        if (data.size() != qsizetype(size) || crc32(0, reinterpret_cast<const Bytef*>(data.data()), data.size()) != crc)
            return false;
        if (reader)
            reader->Feed(data);
        return true;
    }
    if (method != 8)
        return false;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    QByteArray out(1 << 18, Qt::Uninitialized);
    uLong sum = crc32(0, nullptr, 0);
    qsizetype total = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = out.size() - stream.avail_out;
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        if (produced == 0 && status == Z_OK && stream.avail_in == 0)
            break;  // input ended before the stream did
        sum = crc32(sum, reinterpret_cast<const Bytef*>(out.constData()), static_cast<uInt>(produced));
        total += produced;
        if (reader)
            reader->Feed(QByteArrayView(out.constData(), produced));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END && total == qsizetype(size) && sum == crc;
}

}  // namespace

bool CheckWorkbook(QByteArrayView zip, qsizetype expectedRows, qsizetype expectedCells, QString* reason)
{
    auto fail = [reason](const QString& what) {
        *reason = QStringLiteral("The workbook came out damaged (%1); is the temporary folder full?").arg(what);
        return false;
    };
    // The end-of-directory record sits at the end, before a comment of up to 64 KiB.
    qsizetype end = -1;
    for (qsizetype at = zip.size() - kEndOfDirectorySize; at >= 0 && at >= zip.size() - kEndOfDirectorySize - 65535;
         --at) {
        if (Le32(zip.data() + at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(QStringLiteral("no zip directory"));
    const quint32 entries = Le16(zip.data() + end + 10);
    qsizetype at = Le32(zip.data() + end + 16);
    bool sawSheet = false;
    for (quint32 i = 0; i < entries; ++i) {
        if (at + kDirectoryEntrySize > end || Le32(zip.data() + at) != kDirectoryEntry)
            return fail(QStringLiteral("zip directory cut short"));
        const char* entry = zip.data() + at;
        const quint32 method = Le16(entry + 10);
        const quint32 crc = Le32(entry + 16);
        const quint32 packed = Le32(entry + 20);
        const quint32 size = Le32(entry + 24);
        const quint32 nameLength = Le16(entry + 28);
        const qsizetype local = Le32(entry + 42);
        const QByteArrayView name(entry + kDirectoryEntrySize, nameLength);
        at += kDirectoryEntrySize + nameLength + Le16(entry + 30) + Le16(entry + 32);
        if (at > end || local + kLocalHeaderSize > zip.size() || Le32(zip.data() + local) != kLocalHeader)
            return fail(QStringLiteral("zip entry cut short"));
        const qsizetype dataStart =
            local + kLocalHeaderSize + Le16(zip.data() + local + 26) + Le16(zip.data() + local + 28);
        if (dataStart + qsizetype(packed) > zip.size())
            return fail(QStringLiteral("zip entry cut short"));

        const QByteArrayView part = zip.sliced(dataStart, packed);
        const QString partName = QString::fromUtf8(name);
        if (name == kSheetPart) {
            sawSheet = true;
            SheetReader sheet;
            if (!InflatePart(part, method, size, crc, &sheet))
                return fail(QStringLiteral("part %1 does not inflate").arg(partName));
            if (!sheet.Finish())
                return fail(QStringLiteral("part %1 is incomplete").arg(partName));
            if (sheet.Rows() != expectedRows || sheet.Cells() != expectedCells)
                return fail(QStringLiteral("%1 of %2 rows, %3 of %4 cells")
                                .arg(sheet.Rows())
                                .arg(expectedRows)
                                .arg(sheet.Cells())
                                .arg(expectedCells));
        } else if (name.endsWith(".xml") || name.endsWith(".rels")) {
            XmlPartReader xml;
            if (!InflatePart(part, method, size, crc, &xml))
                return fail(QStringLiteral("part %1 does not inflate").arg(partName));
            if (!xml.Finish())
                return fail(QStringLiteral("part %1 is incomplete").arg(partName));
        } else if (!InflatePart<XmlPartReader>(part, method, size, crc, nullptr)) {
            return fail(QStringLiteral("part %1 does not inflate").arg(partName));
        }
    }
    if (!sawSheet)
        return fail(QStringLiteral("no sheet"));
    return true;
}

}  // namespace tablefile
