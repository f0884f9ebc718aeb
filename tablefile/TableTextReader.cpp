#include "tablefile/TableTextReader.h"

#include "tablefile/FieldCache.h"
#include "tablefile/TableTextSurvey.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tablefile {
namespace {

// The readers work on code units: bytes for windows-1251 and UTF-8, UTF-16 units
// otherwise. Every character the rules look at is ASCII, and in both 8-bit encodings an
// ASCII byte always stands for itself, so scanning bytes and decoding each field alone
// gives the same cells as decoding the whole text first, without holding it twice.
template <typename Unit>
inline bool IsBlank(Unit c)
{
    const auto u = static_cast<std::make_unsigned_t<Unit>>(c);
    return u >= 0x01 && u <= 0x20;
}

template <typename Unit>
inline bool IsLineEnd(Unit c)
{
    return c == Unit('\r') || c == Unit('\n');
}

// The layout's rules over code units that arrive in pieces. What a piece leaves
// unfinished (a line, a CSV record's field) is carried to the next.
template <typename Unit, typename Decode>
class UnitReader {
public:
    UnitReader(TextLayout layout, Decode decode, bool share)
        : layout_(layout),
          caches_{FieldCache<Unit, Decode>(decode, share), FieldCache<Unit, Decode>(decode, share),
                  FieldCache<Unit, Decode>(decode, share)}
    {}

    bool Feed(const Unit* p, const Unit* end, const RowSink& sink)
    {
        return layout_ == TextLayout::Tx1 ? FeedLines(p, end, sink) : FeedCsv(p, end, sink);
    }

    bool Finish(const RowSink& sink)
    {
        if (layout_ == TextLayout::Tx1) {
            // Text after the last line end is a last line when it is not empty.
            if (carry_.empty())
                return true;
            const bool go = EmitLine(carry_.data(), carry_.data() + carry_.size(), sink);
            carry_.clear();
            return go;
        }
        if (recordOpen_) {
            recordOpen_ = false;
            return EndRecord(sink);
        }
        return true;
    }

private:
    // ---- ".tx1": one row a line; lines end at CR LF, a lone CR or a lone LF ----

    bool FeedLines(const Unit* p, const Unit* const end, const RowSink& sink)
    {
        if (p < end && skipLf_) {
            if (*p == Unit('\n'))
                ++p;
            skipLf_ = false;
        }
        while (p < end) {
            const Unit* const start = p;
            while (p < end && !IsLineEnd(*p))
                ++p;
            if (p == end) {
                carry_.append(start, p);
                break;
            }
            bool go;
            if (carry_.empty()) {
                go = EmitLine(start, p, sink);
            } else {
                carry_.append(start, p);
                go = EmitLine(carry_.data(), carry_.data() + carry_.size(), sink);
                carry_.clear();
            }
            if (*p++ == Unit('\r')) {
                if (p == end)
                    skipLf_ = true;  // an LF opening the next piece still belongs to this CR
                else if (*p == Unit('\n'))
                    ++p;
            }
            if (!go)
                return false;
        }
        return true;
    }

    bool EmitLine(const Unit* p, const Unit* end, const RowSink& sink)
    {
        TableRow row;
        ScanLine(p, end, row);
        return sink(row);
    }

    // The fields of one line into the row's cells; the rest of the row stays empty.
    void ScanLine(const Unit* p, const Unit* const end, TableRow& row)
    {
        std::size_t count = 0;
        auto add = [&](std::basic_string_view<Unit> raw) {
            if (!row.SetPacked(count, raw.data(), raw.size()))
                row.Set(count, caches_[count].Get(raw));
            ++count;
        };
        auto skipBlanks = [&] {
            while (p < end && IsBlank(*p))
                ++p;
        };
        skipBlanks();
        // Fields past the third never reach a cell, so scanning stops there.
        while (p < end && count < row.size()) {
            if (*p == Unit('"')) {
                const Unit* const start = ++p;
                while (p < end && *p != Unit('"'))
                    ++p;
                if (p + 1 < end && p[1] == Unit('"')) {
                    // Doubled quotes inside: one quote for each pair, up to the lone closing one.
                    std::basic_string<Unit> field(start, p);
                    while (p < end) {
                        if (*p == Unit('"')) {
                            if (p + 1 < end && p[1] == Unit('"')) {
                                field.push_back(Unit('"'));
                                p += 2;
                                continue;
                            }
                            ++p;
                            break;
                        }
                        field.push_back(*p++);
                    }
                    add(field);
                } else {
                    // Without a closing quote the field runs to the end of the line.
                    add({start, static_cast<std::size_t>(p - start)});
                    if (p < end)
                        ++p;
                }
            } else {
                const Unit* const start = p;
                while (p < end && *p != Unit(',') && !IsBlank(*p))
                    ++p;
                add({start, static_cast<std::size_t>(p - start)});
            }
            skipBlanks();
            if (p < end && *p == Unit(',')) {
                // A comma that ends the line leaves an empty last field.
                if (p + 1 == end && count < row.size())
                    add({});
                ++p;
                skipBlanks();
            }
        }
    }

    // ---- CSV: fields in double quotes may hold commas, quotes and line ends ----

    bool FeedCsv(const Unit* p, const Unit* const end, const RowSink& sink)
    {
        while (p < end) {
            switch (csv_) {
            case Csv::AfterCr:
                csv_ = Csv::FieldStart;
                if (*p == Unit('\n'))
                    ++p;
                break;
            case Csv::FieldStart:
                recordOpen_ = true;
                if (*p == Unit('"')) {
                    ++p;
                    csv_ = Csv::Quoted;
                } else {
                    csv_ = Csv::Bare;
                }
                break;
            case Csv::Quoted: {
                const Unit* const start = p;
                while (p < end && *p != Unit('"'))
                    ++p;
                field_.append(start, p);
                if (p < end) {
                    ++p;
                    csv_ = Csv::QuoteInQuoted;
                }
                break;
            }
            case Csv::QuoteInQuoted:
                // A doubled quote is one quote; after a closing quote the field goes on
                // as bare text up to the next separator.
                if (*p == Unit('"')) {
                    field_.push_back(Unit('"'));
                    ++p;
                    csv_ = Csv::Quoted;
                } else {
                    csv_ = Csv::Bare;
                }
                break;
            case Csv::Bare: {
                const Unit* const start = p;
                while (p < end && *p != Unit(',') && !IsLineEnd(*p))
                    ++p;
                field_.append(start, p);
                if (p == end)
                    break;
                if (*p == Unit(',')) {
                    EndField();
                    csv_ = Csv::FieldStart;
                    ++p;
                    break;
                }
                csv_ = *p == Unit('\r') ? Csv::AfterCr : Csv::FieldStart;
                ++p;
                recordOpen_ = false;
                if (!EndRecord(sink))
                    return false;
                break;
            }
            }
        }
        return true;
    }

    void EndField()
    {
        if (column_ < row_.size())
            if (!row_.SetPacked(column_, field_.data(), field_.size()))
                row_.Set(column_, caches_[column_].Get(field_));
        ++column_;
        field_.clear();
    }

    bool EndRecord(const RowSink& sink)
    {
        EndField();
        const bool go = sink(row_);
        row_ = TableRow();
        column_ = 0;
        return go;
    }

    enum class Csv { FieldStart, Bare, Quoted, QuoteInQuoted, AfterCr };

    TextLayout layout_;
    FieldCache<Unit, Decode> caches_[3];
    std::basic_string<Unit> carry_;  // ".tx1": the line not yet ended
    bool skipLf_ = false;
    Csv csv_ = Csv::FieldStart;
    std::basic_string<Unit> field_;  // CSV: the field not yet ended
    TableRow row_;
    std::size_t column_ = 0;
    bool recordOpen_ = false;
};

// Drops a byte-order mark's bytes as they arrive.
class MarkSkipper {
public:
    explicit MarkSkipper(qsizetype length) : left_(length) {}
    QByteArrayView Skip(QByteArrayView piece)
    {
        const qsizetype n = std::min(left_, piece.size());
        left_ -= n;
        return piece.sliced(n);
    }

private:
    qsizetype left_;
};

QString DecodeCp1251Units(std::string_view raw) { return DecodeCp1251(QByteArrayView(raw.data(), raw.size())); }
QString DecodeUtf8Units(std::string_view raw) { return DecodeUtf8Field(QByteArrayView(raw.data(), raw.size())); }
QString DecodeUtf16Units(std::u16string_view raw)
{
    // A malformed file's lone surrogate has no form in any file we write.
    QString text = QStringView(raw.data(), raw.size()).toString();
    ReplaceUnpairedSurrogates(text);
    return text;
}

using ByteDecode = QString (*)(std::string_view);
using Utf16Decode = QString (*)(std::u16string_view);

}  // namespace

class TableTextReader::Impl {
public:
    virtual ~Impl() = default;
    virtual bool Feed(QByteArrayView piece, const RowSink& sink) = 0;
    virtual bool Finish(const RowSink& sink) = 0;
};

namespace {

class ByteImpl final : public TableTextReader::Impl {
public:
    ByteImpl(TextLayout layout, DetectedEncoding encoding, bool share)
        : marks_(encoding.markLength),
          units_(layout, encoding.encoding == TextEncoding::Utf8 ? &DecodeUtf8Units : &DecodeCp1251Units, share)
    {}
    bool Feed(QByteArrayView piece, const RowSink& sink) override
    {
        piece = marks_.Skip(piece);
        return units_.Feed(piece.data(), piece.data() + piece.size(), sink);
    }
    bool Finish(const RowSink& sink) override { return units_.Finish(sink); }

private:
    MarkSkipper marks_;
    UnitReader<char, ByteDecode> units_;
};

class Utf16Impl final : public TableTextReader::Impl {
public:
    Utf16Impl(TextLayout layout, DetectedEncoding encoding, bool share)
        : marks_(encoding.markLength),
          // The file's mark is skipped above: a second one is text and stays.
          decoder_(encoding.encoding == TextEncoding::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                   QStringDecoder::Flag::ConvertInitialBom),
          units_(layout, &DecodeUtf16Units, share)
    {}
    bool Feed(QByteArrayView piece, const RowSink& sink) override
    {
        piece = marks_.Skip(piece);
        oddByte_ ^= (piece.size() & 1) != 0;
        const QString text = decoder_.decode(piece);
        const char16_t* const units = QStringView(text).utf16();
        return units_.Feed(units, units + text.size(), sink);
    }
    bool Finish(const RowSink& sink) override
    {
        // A byte left over from the last unit is no character.
        if (oddByte_) {
            static constexpr char16_t kReplacement = 0xFFFD;
            oddByte_ = false;
            if (!units_.Feed(&kReplacement, &kReplacement + 1, sink))
                return false;
        }
        return units_.Finish(sink);
    }

private:
    MarkSkipper marks_;
    QStringDecoder decoder_;
    bool oddByte_ = false;
    UnitReader<char16_t, Utf16Decode> units_;
};

}  // namespace

TableTextReader::TableTextReader(TextLayout layout, DetectedEncoding encoding, Sharing sharing)
{
    const bool share = sharing == Sharing::Shared;
    if (encoding.encoding == TextEncoding::Utf16LE || encoding.encoding == TextEncoding::Utf16BE)
        impl_ = std::make_unique<Utf16Impl>(layout, encoding, share);
    else
        impl_ = std::make_unique<ByteImpl>(layout, encoding, share);
}

TableTextReader::~TableTextReader() = default;

bool TableTextReader::Feed(QByteArrayView piece, const RowSink& sink) { return impl_->Feed(piece, sink); }

bool TableTextReader::Finish(const RowSink& sink) { return impl_->Finish(sink); }

TableRows ReadTableText(TextLayout layout, QByteArrayView bytes)
{
    TableRows rows;
    TableTextSurvey survey;
    survey.Feed(bytes);
    survey.Finish();
    rows.reserve(std::size_t(survey.Lines()));
    TableTextReader reader(layout, survey.Encoding());
    const RowSink keep = [&rows](TableRow& row) {
        rows.push_back(std::move(row));
        return true;
    };
    reader.Feed(bytes, keep);
    reader.Finish(keep);
    return rows;
}

}  // namespace tablefile
