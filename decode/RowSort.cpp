#include "decode/RowSort.h"

#include "common/DateTimeText.h"
#include "decode/ArchiveRecord.h"

#include <QHash>
#include <QStringView>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <vector>

namespace {

enum CellClass : std::uint8_t { DateTimeCell = 0, NumberCell = 1, TextCell = 2, EmptyCell = 3 };

// A cell reduced to what the comparison needs, so the sort never compares strings.
struct CellKey {
    std::uint64_t value = 0;  // packed date-time, or the number's order-preserving bits
    std::uint32_t rank = 0;   // text order: the whole text, or a number's trailing text (0 = none)
    std::uint8_t cls = EmptyCell;
};

int Compare(const CellKey& a, const CellKey& b)
{
    if (a.cls != b.cls)
        return a.cls < b.cls ? -1 : 1;
    if (a.value != b.value)
        return a.value < b.value ? -1 : 1;
    if (a.rank != b.rank)
        return a.rank < b.rank ? -1 : 1;
    return 0;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Packed so that integer order is time order: year, month, day, hour, minute, second
// from the most significant bits down (10 bits a field holds the three-digit values a
// record can carry, 14 bits any four-digit year).
std::uint64_t SortKeyOf(const DateTimeFields& f)
{
    return std::uint64_t(f.year) << 50 | std::uint64_t(f.month) << 40 | std::uint64_t(f.day) << 30
        | std::uint64_t(f.hour) << 20 | std::uint64_t(f.minute) << 10 | std::uint64_t(f.second);
}

// The same key from a date-time cell's packed digits (PackedDateTimeOf: day, month,
// year, hour, minute, second, 4 bits a digit from the low end), without its text.
std::uint64_t KeyOfPackedDateTime(std::uint64_t packed)
{
    const auto field = [&](int first, int digits) {
        int value = 0;
        for (int k = first; k < first + digits; ++k)
            value = value * 10 + int(packed >> (4 * k) & 0xF);
        return value;
    };
    return SortKeyOf({field(4, 4), field(2, 2), field(0, 2), field(8, 2), field(10, 2), field(12, 2)});
}

// A leading number [sign] digits [point digits], ending the text or followed by a
// space. restStart is where the trailing text begins (text.size() when there is none).
bool ReadLeadingNumber(QStringView text, QChar decimalPoint, double& value, qsizetype& restStart)
{
    char buf[64];
    int n = 0;
    qsizetype pos = 0;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        if (text[pos] == u'-')
            buf[n++] = '-';
        ++pos;
    }
    int digits = 0;
    auto copyDigits = [&] {
        int count = 0;
        while (pos < text.size() && IsDigit(text[pos].unicode())) {
            if (n >= int(sizeof buf) - 1)
                return -1;
            buf[n++] = char(text[pos].unicode());
            ++pos;
            ++count;
        }
        return count;
    };
    digits = copyDigits();
    if (digits <= 0)
        return false;
    if (pos < text.size() && text[pos] == decimalPoint) {
        ++pos;
        buf[n++] = '.';
        if (copyDigits() <= 0)
            return false;
    }
    if (pos < text.size() && text[pos] != u' ')
        return false;
    const auto result = std::from_chars(buf, buf + n, value);
    if (result.ec != std::errc())
        return false;
    restStart = pos;
    return true;
}

// Doubles as unsigned integers in the same order (no NaN reaches here).
std::uint64_t OrderedBits(double d)
{
    if (d == 0)
        d = 0;  // -0 and 0 are one value
    const auto bits = std::bit_cast<std::uint64_t>(d);
    return (bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull;
}

// Ranks the distinct texts of one column. Rows made by the decoder share their
// substance texts, so one cell usually repeats the one before: checked first.
class TextRanks {
public:
    // Returns a provisional id; Finish() turns ids into ranks.
    std::uint32_t Id(QStringView text)
    {
        if (!texts_.empty() && text == texts_[lastId_])
            return lastId_;
        auto it = ids_.constFind(text);
        std::uint32_t id;
        if (it == ids_.constEnd()) {
            // The text may sit in a caller's scratch buffer: the ranks keep their own copy.
            id = std::uint32_t(texts_.size());
            owned_.push_back(text.toString());
            texts_.push_back(owned_.back());
            ids_.insert(texts_.back(), id);
        } else {
            id = it.value();
        }
        lastId_ = id;
        return id;
    }
    // rankOfId[id] = 1 + the text's place in code-unit order (0 stays "no text").
    std::vector<std::uint32_t> Finish() const
    {
        std::vector<std::uint32_t> order(texts_.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return texts_[a].compare(texts_[b]) < 0; });
        std::vector<std::uint32_t> rank(texts_.size());
        for (std::uint32_t place = 0; place < order.size(); ++place)
            rank[order[place]] = place + 1;
        return rank;
    }

private:
    std::vector<QString> owned_;  // a moved QString keeps its characters where they are
    QHash<QStringView, std::uint32_t> ids_;
    std::vector<QStringView> texts_;
    std::uint32_t lastId_ = 0;
};

std::vector<CellKey> ColumnKeys(std::span<TableRow> rows, int column, QChar decimalPoint)
{
    std::vector<CellKey> keys(rows.size());
    TextRanks ranks;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        CellKey& key = keys[i];
        if (column == 0) {
            if (const std::uint64_t packed = rows[i].PackedDateTime()) {
                key.cls = DateTimeCell;
                key.value = KeyOfPackedDateTime(packed);
                continue;
            }
        }
        CellScratch scratch;
        const QStringView text = rows[i].View(std::size_t(column), scratch);
        if (text.isEmpty()) {
            key.cls = EmptyCell;
            continue;
        }
        if (const std::optional<DateTimeFields> f = ReadDateTimeText(text, kSortableText)) {
            key.cls = DateTimeCell;
            key.value = SortKeyOf(*f);
            continue;
        }
        double number = 0;
        qsizetype restStart = 0;
        if (ReadLeadingNumber(text, decimalPoint, number, restStart)) {
            key.cls = NumberCell;
            key.value = OrderedBits(number);
            // Ids for now; the bare number keeps 0, the lowest.
            key.rank = restStart < text.size() ? ranks.Id(text.mid(restStart)) + 1 : 0;
            continue;
        }
        key.cls = TextCell;
        key.rank = ranks.Id(text) + 1;
    }
    const std::vector<std::uint32_t> rankOfId = ranks.Finish();
    for (CellKey& key : keys)
        if (key.rank != 0)
            key.rank = rankOfId[key.rank - 1];
    return keys;
}

}  // namespace

void SortTableRows(std::span<TableRow> rows, QChar decimalPoint)
{
    if (rows.size() < 2)
        return;
    const std::vector<CellKey> keys0 = ColumnKeys(rows, 0, decimalPoint);
    const std::vector<CellKey> keys1 = ColumnKeys(rows, 1, decimalPoint);
    const std::vector<CellKey> keys2 = ColumnKeys(rows, 2, decimalPoint);

    // Column 0's key travels with the index, so most comparisons touch contiguous memory.
    struct Item {
        CellKey key0;
        std::uint32_t index;
    };
    std::vector<Item> items(rows.size());
    for (std::uint32_t i = 0; i < items.size(); ++i)
        items[i] = {keys0[i], i};
    std::sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (int c = Compare(a.key0, b.key0))
            return c < 0;
        if (int c = Compare(keys1[a.index], keys1[b.index]))
            return c < 0;
        if (int c = Compare(keys2[a.index], keys2[b.index]))
            return c < 0;
        return a.index < b.index;  // equal rows keep their order
    });

    // Rearrange in place, one cycle of the permutation at a time: each row moves once,
    // and no second table is allocated.
    std::vector<std::uint32_t> from(items.size());
    for (std::size_t k = 0; k < items.size(); ++k)
        from[k] = items[k].index;
    items = {};
    for (std::uint32_t start = 0; start < from.size(); ++start) {
        if (from[start] == start)
            continue;
        TableRow held = std::move(rows[start]);
        std::uint32_t k = start;
        while (from[k] != start) {
            const std::uint32_t next = from[k];
            rows[k] = std::move(rows[next]);
            from[k] = k;
            k = next;
        }
        rows[k] = std::move(held);
        from[k] = k;
    }
}

void SortTableRows(std::span<TableRow> rows) { SortTableRows(rows, SystemDecimalPoint()); }
