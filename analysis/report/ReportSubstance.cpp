/*
 * Lays out one substance's section from top to bottom: title, chart, legend, then the tables of
 * its shifts. PaintSubstanceSection reserves the room and picks the tables; ShiftTable and
 * MonthTable only fill in a table's content and leave page breaks to PaintReportTable. The rows
 * are built through pointers into the substance's own list of shifts, so that list must not change
 * while the section is painted.
 */
#include "analysis/report/ReportSubstance.h"

#include "analysis/FigureText.h"
#include "analysis/report/AnalysisReport.h"
#include "analysis/report/LimitLabels.h"
#include "analysis/report/ReportChart.h"
#include "analysis/report/ReportTable.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>

#include <map>

namespace analysis {

namespace {

constexpr double kChartHeightMm = 62;
constexpr double kLegendHeightMm = 5;

// Draws the items from left to right on one strip: x moves on past each item and y stays on the
// strip's middle. The line width and marker size repeat those of PaintReportChart, so the samples
// look as they do on the chart.
void Legend(ReportPages& pages, const SubstanceSection& section)
{
    QPainter& p = pages.Painter();
    const QFont font = ReportPages::Font(7);
    const QFontMetricsF metrics(font, p.device());
    p.save();
    p.setFont(font);
    const double y = pages.Y() + pages.Mm(kLegendHeightMm) / 2;
    double x = pages.Column().left() + pages.Mm(12);
    const auto caption = [&](const QString& text) {
        // The pen may still have the trace's colour and style from the sample line, so it is set
        // again for the text.
        p.setPen(Qt::black);
        // Centres the text on y: with an ascent of 10 and a descent of 2 the baseline lies at y +
        // 4, and the text reaches from y - 6 to y + 6.
        p.drawText(QPointF(x + pages.Mm(1.5), y + metrics.ascent() / 2 - metrics.descent() / 2), text);
        x += pages.Mm(1.5) + metrics.horizontalAdvance(text) + pages.Mm(5);
    };
    QPen pen(section.color);
    pen.setWidthF(pages.Mm(0.35));
    pen.setStyle(section.lineStyle);
    p.setPen(pen);
    p.drawLine(QPointF(x, y), QPointF(x + pages.Mm(6), y));
    x += pages.Mm(6);
    caption(QCoreApplication::translate("AnalysisReport", "показания"));
    const double size = pages.Mm(1.6);
    const std::pair<MarkerKind, QString> marks[] = {
        {MarkerKind::Threshold1, QCoreApplication::translate("AnalysisReport", "Порог 1")},
        {MarkerKind::Threshold2, QCoreApplication::translate("AnalysisReport", "Порог 2")},
        {MarkerKind::Failure, QCoreApplication::translate("AnalysisReport", "Отказ")}};
    for (const auto& [kind, text] : marks) {
        PaintMarker(p, QPointF(x + size / 2, y), kind, size);
        x += size;
        caption(text);
    }
    if (!LimitList(section.limits).empty())
        caption(QCoreApplication::translate("AnalysisReport", "штриховые линии — пределы"));
    p.restore();
    // The legend takes this fixed height whatever it holds, which keeps page breaks the same in
    // both passes.
    pages.Advance(pages.Mm(kLegendHeightMm));
}

// A plan that starts at 0 and lasts a whole day is told by the date alone. With another plan,
// several shifts could share a date, so the plan's text follows it.
QString ShiftText(const ShiftFigures& shift, const ShiftPlan& plan)
{
    const QString day = FormatTableTime(shift.start).left(10);
    if (plan.start == 0 && plan.length == kDay)
        return day;
    return day + u' ' + ShiftPlanText(plan);
}

// Both tables pick these captions by index, so their order is fixed: 8-hour average, highest 15
// minutes, its start, maximum. The third is a time and takes no unit.
QStringList FigureCaptions(const QString& unit)
{
    const auto withUnit = [&](const QString& caption) {
        return unit.isEmpty() ? caption : caption + QStringLiteral(", ") + unit;
    };
    return {withUnit(QCoreApplication::translate("AnalysisReport", "СВ 8 ч")),
            withUnit(QCoreApplication::translate("AnalysisReport", "Наиб. за 15 мин")),
            QCoreApplication::translate("AnalysisReport", "Начало 15 мин"),
            withUnit(QCoreApplication::translate("AnalysisReport", "Макс."))};
}

void ShiftTable(ReportPages& pages, const SubstanceSection& section, const std::vector<const ShiftFigures*>& shifts)
{
    const Qt::Alignment right = Qt::AlignRight;
    const QStringList captions = FigureCaptions(section.unit);
    ReportTableContent table;
    // The widths add up to 180 mm, which is the column of a page 210 mm wide with its two 15 mm
    // margins. Widening one column means narrowing another. Cells are matched to columns by
    // position, so both lists must change together.
    table.columns = {{QCoreApplication::translate("AnalysisReport", "Смена"), 30},
                     {captions[0], 24, right},
                     {captions[1], 24, right},
                     {captions[2], 30},
                     {captions[3], 22, right},
                     {QCoreApplication::translate("AnalysisReport", "Показаний"), 19, right},
                     {QCoreApplication::translate("AnalysisReport", "Часов"), 15, right},
                     {QCoreApplication::translate("AnalysisReport", "Отказ, ч"), 16, right}};
    const QChar point = SystemDecimalPoint();
    // Each figure is set against the limit of its own kind, which decides whether FigureCell marks
    // it: the 8-hour average, the 15-minute highest and the maximum against the ceiling.
    for (const ShiftFigures* s : shifts)
        table.rows.push_back({{ShiftText(*s, section.analysis->shifts)},
                              FigureCell(s->twa8, section.limits.twa8),
                              FigureCell(s->stel15Max, section.limits.stel15),
                              {TimeText(s->stel15At)},
                              FigureCell(s->max, section.limits.ceiling),
                              {QString::number(s->readings)},
                              {FigureText(s->hours, point)},
                              {FigureText(s->failureHours, point)}});
    PaintReportTable(pages, table);
}

// Makes the same three comparisons as the cells of ShiftTable, so a shift counted here shows at
// least one marked figure there.
bool OverALimit(const ShiftFigures& s, const SubstanceLimits& limits)
{
    return AboveLimit(s.twa8, limits.twa8) || AboveLimit(s.stel15Max, limits.stel15)
        || AboveLimit(s.max, limits.ceiling);
}

// A month a row: the highest figures of its shifts, the time held and how many shifts
// went over a limit.
void MonthTable(ReportPages& pages, const SubstanceSection& section)
{
    // The two averages are kept as pointers to their shifts, because the row also prints when that
    // shift or its 15 minutes began. For the maximum the value alone is enough.
    struct Month {
        int shifts = 0, over = 0;
        const ShiftFigures* twa8 = nullptr;
        const ShiftFigures* stel15 = nullptr;
        std::optional<double> max;
        double hours = 0, failureHours = 0;
    };
    // The map is ordered by key, so the rows come out in order of time even if the shifts do not.
    std::map<int, Month> months;
    for (const ShiftFigures& s : section.substance->figures.shifts) {
        const DateTimeFields f = FieldsOf(s.start);
        // Year and month become one number: March 2024 gives 2024 * 12 + 2 = 24290. A shift
        // belongs to the month in which it starts, even when it ends in the next one.
        Month& m = months[f.year * 12 + f.month - 1];
        ++m.shifts;
        m.over += OverALimit(s, section.limits) ? 1 : 0;
        // The first shift of a month is always taken, so this pointer is set for every row built
        // below. The strict comparison keeps the earlier entry when two are equal.
        if (!m.twa8 || s.twa8 > m.twa8->twa8)
            m.twa8 = &s;
        // Shifts without a 15-minute figure are passed over. If a month has none at all, the
        // pointer stays null and the row is given empty optionals instead.
        if (s.stel15Max && (!m.stel15 || *s.stel15Max > *m.stel15->stel15Max))
            m.stel15 = &s;
        if (s.max && (!m.max || *s.max > *m.max))
            m.max = s.max;
        m.hours += s.hours;
        m.failureHours += s.failureHours;
    }
    const Qt::Alignment right = Qt::AlignRight;
    const QStringList captions = FigureCaptions(section.unit);
    ReportTableContent table;
    // These ten widths also add up to 180 mm, the full width of the column.
    table.columns = {{QCoreApplication::translate("AnalysisReport", "Месяц"), 16},
                     {QCoreApplication::translate("AnalysisReport", "Смен"), 11, right},
                     {QCoreApplication::translate("AnalysisReport", "Наиб. ") + captions[0], 22, right},
                     {QCoreApplication::translate("AnalysisReport", "Смена наиб. СВ"), 19},
                     {captions[1], 20, right},
                     {captions[2], 27},
                     {captions[3], 19, right},
                     {QCoreApplication::translate("AnalysisReport", "Часов"), 14, right},
                     {QCoreApplication::translate("AnalysisReport", "Отказ, ч"), 14, right},
                     {QCoreApplication::translate("AnalysisReport", "Смен выше предела"), 18, right}};
    const QChar point = SystemDecimalPoint();
    for (const auto& [key, m] : months) {
        // Undoes the key: 24290 % 12 + 1 is 3 and 24290 / 12 is 2024, printed as 03.2024.
        table.rows.push_back({{QStringLiteral("%1.%2").arg(key % 12 + 1, 2, 10, QLatin1Char('0')).arg(key / 12)},
                              {QString::number(m.shifts)},
                              FigureCell(m.twa8->twa8, section.limits.twa8),
                              {FormatTableTime(m.twa8->start).left(10)},
                              FigureCell(m.stel15 ? m.stel15->stel15Max : std::nullopt, section.limits.stel15),
                              {TimeText(m.stel15 ? m.stel15->stel15At : std::nullopt)},
                              FigureCell(m.max, section.limits.ceiling),
                              {FigureText(m.hours, point)},
                              {FigureText(m.failureHours, point)},
                              {QString::number(m.over)}});
        // The last cell of the row just added is the count of shifts over a limit, so that column
        // has to stay last.
        if (m.over > 0)
            table.rows.back().back().bold = true;
    }
    PaintReportTable(pages, table);
}

}  // namespace

void PaintSubstanceSection(ReportPages& pages, const SubstanceSection& section)
{
    const SubstanceAnalysis& s = *section.substance;
    const QFont titleFont = ReportPages::Font(10, true);
    const QString title = section.unit.isEmpty() ? s.Title() : s.Title() + QStringLiteral(", ") + section.unit;
    const double titleHeight = pages.TextHeight(title, titleFont, pages.Column().width());
    // Asks for the title, the 1 mm below it, the chart and the legend as one block, so that a
    // title is not left at the foot of a page with its chart on the next.
    pages.Ensure(titleHeight + pages.Mm(1 + kChartHeightMm + kLegendHeightMm));
    pages.Paragraph(title, titleFont, 1);

    ReportChartContent content;
    content.substance = &s;
    content.color = section.color;
    content.lineStyle = section.lineStyle;
    content.limits = section.limits;
    content.unit = section.unit;
    content.unitsPerMm = pages.Mm(1);
    // When this returns false there is no period to show: the chart and legend give way to a
    // sentence.
    const bool any = SubstancePeriod(*section.analysis, s, &content.from, &content.to);
    const QRectF rect(pages.Column().left(), pages.Y(), pages.Column().width(), pages.Mm(kChartHeightMm));
    // Only the painting is skipped in the counting pass. The advance by the chart's height below
    // runs in both passes, otherwise the page count would come out too low.
    if (any && !pages.Counting())
        PaintReportChart(pages.Painter(), rect, content);
    if (any) {
        pages.Advance(rect.height());
        Legend(pages, section);
    } else {
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "В периоде отчёта строк этого вещества нет."),
                        ReportPages::Font(9));
    }
    pages.Advance(pages.Mm(2));

    const std::vector<ShiftFigures>& shifts = s.figures.shifts;
    if (shifts.empty())
        return;
    const QFont font = ReportPages::Font(9, true);
    if (shifts.size() <= kMaxShiftRows) {
        // The table makes room for its own header and first row, but knows nothing of this
        // caption. The 20 mm keep the caption from staying behind when the table moves to a new
        // page.
        pages.Ensure(pages.Mm(20));
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Смены"), font, 0.8);
        std::vector<const ShiftFigures*> all;
        // The loop has to go by reference, as the pointers must lead to the stored shifts and not
        // to a copy that ends with each turn.
        for (const ShiftFigures& shift : shifts)
            all.push_back(&shift);
        ShiftTable(pages, section, all);
    } else {
        pages.Ensure(pages.Mm(20));
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Смены по месяцам (смен %1: по строке на месяц)")
                            .arg(shifts.size()),
                        font, 0.8);
        MonthTable(pages, section);
        std::vector<const ShiftFigures*> over;
        // Counts all shifts over a limit, while the list stops at kMaxOverLimitRows. With 75 such
        // shifts the count is 75 and the list holds 60, and the caption then gives both numbers.
        std::size_t overCount = 0;
        for (const ShiftFigures& shift : shifts)
            if (OverALimit(shift, section.limits) && ++overCount <= kMaxOverLimitRows)
                over.push_back(&shift);
        if (!over.empty()) {
            pages.Advance(pages.Mm(2));
            pages.Ensure(pages.Mm(20));
            pages.Paragraph(
                overCount > over.size()
                    ? QCoreApplication::translate("AnalysisReport", "Смены выше предела: %1, первые %2")
                          .arg(overCount)
                          .arg(over.size())
                    : QCoreApplication::translate("AnalysisReport", "Смены выше предела: %1").arg(overCount),
                font, 0.8);
            ShiftTable(pages, section, over);
        }
    }
    pages.Advance(pages.Mm(4));
}

}  // namespace analysis
