/*
 * Each label takes one 8-byte slot; a non-empty text that does not pack leaves 0 there and goes
 * into a hash under the slot's index.
 */
#include "chart/PointLabels.h"

void PointLabels::clear()
{
    packed_.clear();
    others_.clear();
}

void PointLabels::swap(PointLabels& other) noexcept
{
    packed_.swap(other.packed_);
    others_.swap(other.others_);
}

void PointLabels::append(const QString& text)
{
    const std::uint64_t packed = PackedDateTimeOf(text);
    // Must precede the push_back: size() is still the index this label will get.
    if (packed == 0 && !text.isEmpty())
        others_.insert(size(), text);
    packed_.push_back(packed);
}

void PointLabels::AppendDateTimeOf(const TableRow& row)
{
    const std::uint64_t packed = row.PackedDateTime();
    if (packed == 0 && !row.IsEmpty(0))
        others_.insert(size(), row[0]);
    packed_.push_back(packed);
}

QString PointLabels::at(qsizetype i) const
{
    const std::uint64_t packed = packed_[std::size_t(i)];
    return packed != 0 ? DateTimeTextOf(packed) : others_.value(i);
}
