#include "analysis/Readings.h"

#include "common/Blanks.h"
#include "common/CellMark.h"
#include "common/DecimalNumber.h"
#include "common/LargeMemory.h"

#include <QHash>

#include <algorithm>

namespace analysis {

namespace {

bool IsBlankRow(const TableRow& row) { return row.IsEmpty(0) && row.IsEmpty(1) && row.IsEmpty(2); }

// The row's date-time on the calendar: from the packed digits where the row has them (a
// table of a million rows is read without making a text of each), else read as text.
std::optional<Seconds> TimeOf(const TableRow& row)
{
    if (const std::uint64_t packed = row.PackedDateTime()) {
        DateTimeFields f;
        PackedDateTimeFields(packed, &f.year, &f.month, &f.day, &f.hour, &f.minute, &f.second);
        return IsOnCalendar(f) ? std::optional<Seconds>(SecondsOf(f)) : std::nullopt;
    }
    CellScratch scratch;
    return ReadCalendarTime(row.View(0, scratch), kTableShapeInBlanks);
}

}  // namespace

std::optional<double> ReadReadingNumber(QStringView text)
{
    // -?digits([.,]digits)?: what the instrument writes. "+5", ".5", "5." and "1e3" are
    // not readings, though a number reader would take them.
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    const auto digits = [&text, &i] {
        const qsizetype start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ++i;
        return i > start;
    };
    if (!digits())
        return std::nullopt;
    if (i < text.size() && (text[i] == u'.' || text[i] == u',')) {
        ++i;
        if (!digits())
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return ReadDecimalNumber(text);
}

Concentration ConcentrationOf(const TableRow& row)
{
    std::int32_t tenths = 0;
    int mark = 0;
    if (row.PackedConcentration(&tenths, &mark)) {
        Concentration c;
        if (CellMark(mark) == CellMark::Failure) {
            c.kind = Concentration::Failure;
            return c;
        }
        c.kind = Concentration::Reading;
        c.value = double(tenths) / 10.0;  // correctly rounded, as the text would read
        c.mark = Mark(mark);
        return c;
    }
    CellScratch scratch;
    return ReadConcentration(row.View(1, scratch));
}

Concentration ReadConcentration(QStringView text)
{
    text = TrimBlanks(text);
    Concentration c;
    if (text == QStringView(MarkText(CellMark::Failure))) {
        c.kind = Concentration::Failure;
        return c;
    }
    const MarkedNumber marked = SplitThresholdMark(text);
    c.mark = marked.mark == CellMark::Threshold1 ? Mark::Threshold1
        : marked.mark == CellMark::Threshold2    ? Mark::Threshold2
                                                 : Mark::None;
    if (const std::optional<double> value = ReadReadingNumber(TrimBlanks(marked.number))) {
        c.kind = Concentration::Reading;
        c.value = *value;
        return c;
    }
    return {};
}

namespace {

// The substance index of each row's name: names are few and consecutive rows mostly
// share one, so a comparison with the last name usually does instead of a lookup.
// -1: a substance the filter leaves out.
class SubstanceIndex {
public:
    explicit SubstanceIndex(const QString& wanted) : wanted_(wanted) {}

    int Of(const QString& name)
    {
        if (hasLast_ && last_ == name)
            return lastIndex_;
        const auto it = index_.constFind(name);
        if (it != index_.constEnd()) {
            lastIndex_ = it.value();
        } else {
            const bool taken = wanted_.isEmpty() || name.trimmed().compare(wanted_, Qt::CaseInsensitive) == 0;
            lastIndex_ = taken ? int(names_.size()) : -1;
            index_.insert(name, lastIndex_);
            if (taken)
                names_.append(name);
        }
        last_ = name;  // a copy: the name given may be a temporary
        hasLast_ = true;
        return lastIndex_;
    }
    const QStringList& Names() const { return names_; }

private:
    QString wanted_;
    QHash<QString, int> index_;
    QStringList names_;
    QString last_;
    bool hasLast_ = false;
    int lastIndex_ = -1;
};

}  // namespace

CollectedRows CollectRows(const TableRows& rows, std::size_t firstRow, const RowFilter& filter)
{
    CollectedRows result;
    if (firstRow >= rows.size())
        return result;

    // First how many rows each substance has, so that its rows go into a vector of the
    // right size at once: a million rows are then laid out once, not copied while
    // vectors grow (fresh memory is what costs here).
    SubstanceIndex index(filter.substance.trimmed());
    std::vector<std::size_t> counts;
    for (std::size_t r = firstRow; r < rows.size(); ++r) {
        const int s = index.Of(rows[r][2]);
        if (s < 0)
            continue;
        if (std::size_t(s) >= counts.size())
            counts.resize(std::size_t(s) + 1, 0);
        ++counts[std::size_t(s)];
    }
    std::vector<SubstanceRows> found(counts.size());
    for (std::size_t s = 0; s < found.size(); ++s) {
        found[s].name = index.Names().at(qsizetype(s));
        found[s].samples.reserve(counts[s]);
        AdviseHugePagesFor(found[s].samples);
    }

    for (std::size_t r = firstRow; r < rows.size(); ++r) {
        const TableRow& row = rows[r];
        const std::optional<Seconds> time = TimeOf(row);
        const Concentration c = time ? ConcentrationOf(row) : Concentration{};
        if (c.kind == Concentration::Other) {
            if (!IsBlankRow(row))
                ++result.skippedRows;
            continue;
        }
        const int s = index.Of(row[2]);
        if (s < 0)
            continue;
        found[std::size_t(s)].samples.push_back({*time, c.kind == Concentration::Reading ? c.value : 0.0, int(r),
                                                 c.mark, c.kind == Concentration::Failure});
    }

    // A substance all of whose rows were left out is not in the table's analysis.
    std::erase_if(found, [](const SubstanceRows& s) { return s.samples.empty(); });
    for (SubstanceRows& substance : found) {
        // Downloads come mostly in time order already; a stable sort keeps rows of the
        // same date-time in table order.
        auto& s = substance.samples;
        const auto earlier = [](const Sample& a, const Sample& b) { return a.time < b.time; };
        if (!std::is_sorted(s.begin(), s.end(), earlier))
            std::stable_sort(s.begin(), s.end(), earlier);
    }
    std::sort(found.begin(), found.end(),
              [](const SubstanceRows& a, const SubstanceRows& b) { return a.name < b.name; });
    result.substances = std::move(found);
    return result;
}

}  // namespace analysis
