/*
 * Packs date-times and concentrations of fixed shapes into integers and turns them back into the
 * same text. Set tries the packed form first; text that does not fit goes to one string that cells
 * 0 and 1 share, split at an index. Reading tests the packed bit of the cell's word, then either
 * unpacks into a scratch buffer or views the shared string. Packing therefore has to refuse any
 * text that unpacking would not reproduce exactly.
 */
#include "common/TableRow.h"

#include "common/CellMark.h"
#include "common/DateTimeText.h"

#include <string_view>
#include <type_traits>

namespace {

constexpr std::uint64_t kDateTimePacked = 1ull << 63;

// The concentration: bits 0-16 the whole part (no leading zero), 17-20 the tenth, 21 a
// tenth is written, 22 the separator is '.' (else ','), 23-24 the mark, 31 packed.
constexpr std::uint32_t kConcentrationPacked = 1u << 31;
constexpr int kTenthShift = 17;
// Kept apart from the tenth's digit so that "5" and "5,0" read back differently, though both have
// 0 in bits 17-20.
constexpr std::uint32_t kHasTenth = 1u << 21;
constexpr std::uint32_t kDotSeparator = 1u << 22;
constexpr int kMarkShift = 23;
// The mark as its CellMark value, in 2 bits.
constexpr std::uint32_t MarkBits(CellMark mark) { return std::uint32_t(mark) << kMarkShift; }

// The cast through the unsigned type keeps a char of 0x80 or above from sign-extending where char
// is signed: byte 0xE9 becomes 0x00E9, not 0xFFE9.
template <typename Unit>
char16_t UnitAt(const Unit* units, std::size_t i)
{
    return char16_t(static_cast<std::make_unsigned_t<Unit>>(units[i]));
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

template <typename Unit>
bool Matches(const Unit* units, std::size_t count, std::u16string_view text)
{
    if (count != text.size())
        return false;
    for (std::size_t i = 0; i < count; ++i)
        if (UnitAt(units, i) != text[i])
            return false;
    return true;
}

// In the shape '0' stands for a digit and any other unit must match itself. Only the form is
// tested, so "99.99.9999 99:99:99" packs too. packed is written only on success, which lets
// SetPackedUnits pass the row's own field.
template <typename Unit>
bool PackDateTime(const Unit* units, std::size_t count, std::uint64_t& packed)
{
    if (count != kTableDateTimeShape.size())
        return false;
    std::uint64_t digits = 0;
    int k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t c = UnitAt(units, i);
        if (kTableDateTimeShape[i] == u'0') {
            if (!IsDigit(c))
                return false;
            // For a text starting "25" the 2 goes to bits 0-3 and the 5 to bits 4-7, giving 0x52;
            // 14 digits end at bit 55, clear of bit 63.
            digits |= std::uint64_t(c - u'0') << (4 * k++);
        } else if (c != kTableDateTimeShape[i]) {
            return false;
        }
    }
    packed = digits | kDateTimePacked;
    return true;
}

qsizetype UnpackDateTime(std::uint64_t packed, char16_t* out)
{
    int k = 0;
    for (std::size_t i = 0; i < kTableDateTimeShape.size(); ++i)
        out[i] = kTableDateTimeShape[i] == u'0' ? char16_t(u'0' + (packed >> (4 * k++) & 0xF)) : kTableDateTimeShape[i];
    return qsizetype(kTableDateTimeShape.size());
}

// Takes the failure text alone, or a whole part, then an optional separator with one digit, then
// an optional threshold mark. "12,34" leaves "4" where a mark should be and is refused. On false
// packed stays untouched.
template <typename Unit>
bool PackConcentration(const Unit* units, std::size_t count, std::uint32_t& packed)
{
    if (Matches(units, count, MarkText(CellMark::Failure))) {
        packed = kConcentrationPacked | MarkBits(CellMark::Failure);
        return true;
    }
    std::size_t i = 0;
    std::uint32_t whole = 0;
    while (i < count && IsDigit(UnitAt(units, i))) {
        // Refusing a sixth digit keeps whole at 99999 or less, which fits 17 bits (up to 131071).
        // "0" and "0,5" pass, but "05" would read back as "5".
        if (i == 5 || (i == 1 && whole == 0))
            return false;  // too long, or a leading zero: kept as text
        whole = whole * 10 + (UnitAt(units, i) - u'0');
        ++i;
    }
    if (i == 0)
        return false;
    std::uint32_t bits = kConcentrationPacked | whole;
    if (i < count && (UnitAt(units, i) == u',' || UnitAt(units, i) == u'.')) {
        if (UnitAt(units, i) == u'.')
            bits |= kDotSeparator;
        // A separator needs a digit after it: "12," is refused, since unpacking writes a separator
        // only together with a tenth.
        if (i + 1 >= count || !IsDigit(UnitAt(units, i + 1)))
            return false;
        bits |= kHasTenth | std::uint32_t(UnitAt(units, i + 1) - u'0') << kTenthShift;
        i += 2;
    }
    const std::size_t rest = count - i;
    if (rest != 0) {
        if (Matches(units + i, rest, MarkText(CellMark::Threshold1)))
            bits |= MarkBits(CellMark::Threshold1);
        else if (Matches(units + i, rest, MarkText(CellMark::Threshold2)))
            bits |= MarkBits(CellMark::Threshold2);
        else
            return false;
    }
    packed = bits;
    return true;
}

qsizetype UnpackConcentration(std::uint32_t packed, char16_t* out)
{
    const auto mark = CellMark(packed >> kMarkShift & 3);
    char16_t* p = out;
    if (mark != CellMark::Failure) {
        char16_t digits[5];
        int n = 0;
        std::uint32_t whole = packed & 0x1FFFF;
        // Digits come out lowest first, so they are stacked and written backwards; testing after
        // the step makes a whole part of 0 give "0" rather than nothing.
        do {
            digits[n++] = char16_t(u'0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        while (n > 0)
            *p++ = digits[--n];
        if (packed & kHasTenth) {
            *p++ = (packed & kDotSeparator) ? u'.' : u',';
            *p++ = char16_t(u'0' + (packed >> kTenthShift & 0xF));
        }
    }
    for (char16_t c : MarkText(mark))
        *p++ = c;
    return p - out;
}

// Five digits, the separator, the tenth and the ten units of the mark make 17.
static_assert(sizeof(CellScratch::units) / sizeof(char16_t) >= 17, "\"99999,9 (Порог 1)\" must fit");

}  // namespace

TableRow::TableRow(const QString& dateTime, const QString& concentration, const QString& substance)
{
    Set(0, dateTime);
    Set(1, concentration);
    Set(2, substance);
}

QStringView TableRow::SpillOf(std::size_t column) const
{
    const QStringView spill(spill_);
    return column == 0 ? spill.left(spillSplit_) : spill.mid(spillSplit_);
}

QStringView TableRow::View(std::size_t column, CellScratch& scratch) const
{
    switch (column) {
    case 0:
        if (dateTime_ & kDateTimePacked)
            return {scratch.units, UnpackDateTime(dateTime_, scratch.units)};
        return SpillOf(0);
    case 1:
        if (concentration_ & kConcentrationPacked)
            return {scratch.units, UnpackConcentration(concentration_, scratch.units)};
        return SpillOf(1);
    default: return substance_;
    }
}

const QString TableRow::operator[](std::size_t column) const
{
    if (column == 2)
        return substance_;
    // A cell that is the whole spill shares its string.
    const bool packed = column == 0 ? (dateTime_ & kDateTimePacked) != 0 : (concentration_ & kConcentrationPacked) != 0;
    if (!packed) {
        const QStringView text = SpillOf(column);
        if (text.isEmpty())
            return {};
        if (text.size() == spill_.size())
            return spill_;
    }
    CellScratch scratch;
    return View(column, scratch).toString();
}

// A packed cell has text by construction, so emptiness otherwise comes down to the split: at 0
// cell 0 has no text, at the spill's end cell 1 has none.
bool TableRow::IsEmpty(std::size_t column) const
{
    switch (column) {
    case 0: return !(dateTime_ & kDateTimePacked) && spillSplit_ == 0;
    case 1: return !(concentration_ & kConcentrationPacked) && spillSplit_ == std::uint32_t(spill_.size());
    default: return substance_.isEmpty();
    }
}

// Joins the parts in a new string because other still points into spill_, which may be replaced
// only after the copy. With a spill "abcde" split at 3, setting cell 0 to "x" gives "xde" split at
// 1. Empty text removes the cell's part.
void TableRow::SetSpill(std::size_t column, QStringView text)
{
    const QStringView other = SpillOf(1 - column);
    QString spill;
    if (!text.isEmpty() || !other.isEmpty()) {
        spill.reserve(text.size() + other.size());
        spill.append(column == 0 ? text : other).append(column == 0 ? other : text);
    }
    spillSplit_ = std::uint32_t(column == 0 ? text.size() : other.size());
    spill_ = std::move(spill);
}

void TableRow::Set(std::size_t column, const QString& text)
{
    if (column >= kColumns)
        return;
    if (column == 2) {
        substance_ = text.isEmpty() ? QString() : text;
        return;
    }
    if (SetPacked(column, reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())))
        return;
    // The packed bit must go, or reading would still show the old packed value instead of the
    // spill.
    if (column == 0)
        dateTime_ = 0;
    else
        concentration_ = 0;
    const QStringView other = SpillOf(1 - column);
    if (other.isEmpty()) {
        // The cell alone in the spill: the string is shared, not copied.
        spill_ = text.isEmpty() ? QString() : text;
        spillSplit_ = column == 0 ? std::uint32_t(spill_.size()) : 0;
    } else {
        SetSpill(column, text);
    }
}

template <typename Unit>
bool TableRow::SetPackedUnits(std::size_t column, const Unit* units, std::size_t count)
{
    const bool packed = column == 0 ? PackDateTime(units, count, dateTime_)
        : column == 1               ? PackConcentration(units, count, concentration_)
                                    : false;
    // The old text of a cell now packed is dropped, so the spill holds only unpacked cells and the
    // other cell's string can be shared whole again.
    if (packed && !SpillOf(column).isEmpty())
        SetSpill(column, {});
    return packed;
}

bool TableRow::SetPacked(std::size_t column, const char* units, std::size_t count)
{
    return SetPackedUnits(column, units, count);
}

bool TableRow::SetPacked(std::size_t column, const char16_t* units, std::size_t count)
{
    return SetPackedUnits(column, units, count);
}

std::uint64_t TableRow::PackedDateTime() const { return (dateTime_ & kDateTimePacked) ? dateTime_ : 0; }

// "12,3" gives 123 and "12" gives 120; which separator was used, and whether a tenth was written,
// is not passed on. On false the outputs are not written.
bool TableRow::PackedConcentration(std::int32_t* tenths, int* mark) const
{
    if (!(concentration_ & kConcentrationPacked))
        return false;
    *mark = int(concentration_ >> kMarkShift & 3);
    const std::int32_t whole = std::int32_t(concentration_ & 0x1FFFF);
    *tenths = whole * 10 + ((concentration_ & kHasTenth) ? std::int32_t(concentration_ >> kTenthShift & 0xF) : 0);
    return true;
}

void PackedDateTimeFields(std::uint64_t packed, int* year, int* month, int* day, int* hour, int* minute, int* second)
{
    // 14 digits from the lowest bits up, in text order: DD MM YYYY hh mm ss.
    const auto digits = [&packed](int first, int count) {
        int value = 0;
        // The digit met first is the highest: for the year 2024 digits 4 to 7 are 2, 0, 2, 4, and
        // value runs 2, 20, 202, 2024.
        for (int k = first; k < first + count; ++k)
            value = value * 10 + int(packed >> (4 * k) & 0xF);
        return value;
    };
    *day = digits(0, 2);
    *month = digits(2, 2);
    *year = digits(4, 4);
    *hour = digits(8, 2);
    *minute = digits(10, 2);
    *second = digits(12, 2);
}

std::uint64_t PackedDateTimeOf(QStringView text)
{
    std::uint64_t packed = 0;
    return PackDateTime(text.utf16(), std::size_t(text.size()), packed) ? packed : 0;
}

QString DateTimeTextOf(std::uint64_t packed)
{
    if (!(packed & kDateTimePacked))
        return {};
    char16_t units[kTableDateTimeShape.size()];
    return QStringView(units, UnpackDateTime(packed, units)).toString();
}

// Compares texts, so how each row stores its spill does not matter. Each row needs its own
// scratch, as both views are in use at once.
bool operator==(const TableRow& a, const TableRow& b)
{
    for (std::size_t column = 0; column < TableRow::kColumns; ++column) {
        CellScratch sa, sb;
        if (a.View(column, sa) != b.View(column, sb))
            return false;
    }
    return true;
}
