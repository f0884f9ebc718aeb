#include "tablefile/Tx1Reader.h"

#include "tablefile/TextCodec.h"

#include <QString>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace tablefile {
namespace {

// The scanner works on code units: bytes for windows-1251 and UTF-8, UTF-16 units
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

// A column's texts often repeat (the substance, the concentration): equal fields share
// one string instead of each holding a copy, which keeps a million-row table lean. A
// column of texts that hardly repeat (the time stamps) turns the sharing off.
template <typename Unit, typename Decode>
class FieldCache {
public:
    explicit FieldCache(Decode decode) : decode_(decode) {}

    QString Get(std::basic_string_view<Unit> raw)
    {
        if (!enabled_ || raw.size() > kMaxShared)
            return decode_(raw);
        if (const auto found = cache_.find(raw); found != cache_.end())
            return found->second;
        QString text = decode_(raw);
        if (cache_.size() >= kMaxEntries) {
            cache_.clear();
            enabled_ = false;
        } else {
            cache_.emplace(std::basic_string<Unit>(raw), text);
        }
        return text;
    }

private:
    static constexpr std::size_t kMaxShared = 64;
    static constexpr std::size_t kMaxEntries = 4096;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::basic_string_view<Unit> s) const { return std::hash<std::basic_string_view<Unit>>{}(s); }
    };
    struct Equal {
        using is_transparent = void;
        bool operator()(std::basic_string_view<Unit> a, std::basic_string_view<Unit> b) const { return a == b; }
    };

    Decode decode_;
    std::unordered_map<std::basic_string<Unit>, QString, Hash, Equal> cache_;
    bool enabled_ = true;
};

template <typename Unit, typename Decode>
class Scanner {
public:
    explicit Scanner(Decode decode) : caches_{FieldCache<Unit, Decode>(decode), FieldCache<Unit, Decode>(decode),
                                              FieldCache<Unit, Decode>(decode)} {}

    TableRows Scan(const Unit* p, const Unit* const end)
    {
        TableRows rows;
        rows.reserve(CountLines(p, end));
        while (p < end) {
            const Unit* const start = p;
            while (p < end && !IsLineEnd(*p))
                ++p;
            rows.emplace_back();
            ScanLine(start, p, rows.back());
            if (p < end && *p++ == Unit('\r') && p < end && *p == Unit('\n'))
                ++p;
        }
        return rows;
    }

private:
    static qsizetype CountLines(const Unit* p, const Unit* const end)
    {
        qsizetype lines = 0;
        const Unit* const begin = p;
        for (; p < end; ++p)
            lines += *p == Unit('\n') || (*p == Unit('\r') && (p + 1 == end || p[1] != Unit('\n')));
        return lines + (begin < end && !IsLineEnd(end[-1]));
    }

    // The fields of one line into the row's cells; the rest of the row stays empty.
    void ScanLine(const Unit* p, const Unit* const end, TableRow& row)
    {
        std::size_t count = 0;
        auto add = [&](std::basic_string_view<Unit> raw) { row[count] = caches_[count].Get(raw); ++count; };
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

    FieldCache<Unit, Decode> caches_[3];
};

template <typename Unit, typename Decode>
TableRows ScanWith(const Unit* begin, const Unit* end, Decode decode)
{
    Scanner<Unit, Decode> scanner(decode);
    return scanner.Scan(begin, end);
}

}  // namespace

TableRows ReadTx1Rows(QByteArrayView bytes)
{
    const DetectedEncoding detected = DetectEncoding(bytes);
    const QByteArrayView body = bytes.sliced(detected.markLength);
    switch (detected.encoding) {
    case TextEncoding::Cp1251:
        return ScanWith(body.data(), body.data() + body.size(),
                        [](std::string_view raw) { return DecodeCp1251(QByteArrayView(raw.data(), raw.size())); });
    case TextEncoding::Utf8:
        return ScanWith(body.data(), body.data() + body.size(),
                        [](std::string_view raw) { return DecodeUtf8Field(QByteArrayView(raw.data(), raw.size())); });
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        const QString text = DecodeText(bytes);
        const char16_t* const units = QStringView(text).utf16();
        return ScanWith(units, units + text.size(), [](std::u16string_view raw) {
            return QStringView(raw.data(), raw.size()).toString();
        });
    }
    }
    return {};
}

}  // namespace tablefile
