/*
 * Lays out a finished TableAnalysis as an A4 PDF and puts it on disk. WriteAnalysisReport runs
 * PaintReport twice over the same data: first with a page count of 0 to learn how many pages come
 * out, then with that count to make the bytes that are saved. PaintReport calls the section
 * painters one after another on a shared ReportPages, so the order of the calls is the order of
 * the document. The request supplies limits, units, colours and heading texts, looked up by
 * substance name where they belong to one. SubstancePeriod and ChartPeriod paint nothing: they
 * derive chart time spans from the samples.
 */
#include "analysis/report/AnalysisReport.h"

#include "analysis/Exposure.h"
#include "analysis/FigureText.h"
#include "analysis/report/LimitLabels.h"
#include "analysis/report/ReportPages.h"
#include "analysis/report/ReportSubstance.h"
#include "analysis/report/ReportTable.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <map>

namespace analysis {

namespace {

// Names just the parts of the filter that are set, joined by commas. A filter with nothing set
// gives an empty string, which Heading takes as the sign to leave the line out.
QString SelectionText(const RowFilter& filter)
{
    QStringList parts;
    if (!filter.substance.isEmpty())
        parts << QCoreApplication::translate("AnalysisReport", "вещество «%1»").arg(filter.substance);
    if (filter.from)
        parts << QCoreApplication::translate("AnalysisReport", "с %1").arg(FormatTableTime(*filter.from));
    if (filter.to)
        parts << QCoreApplication::translate("AnalysisReport", "по %1").arg(FormatTableTime(*filter.to));
    return parts.join(QStringLiteral(", "));
}

// The name is printed even when empty; model and serial number are added only when there is
// something to show.
QString InstrumentText(const ReportIdentity& identity)
{
    QString text = QCoreApplication::translate("AnalysisReport", "Прибор: %1").arg(identity.name);
    if (!identity.model.isEmpty())
        text += QCoreApplication::translate("AnalysisReport", ", модель %1").arg(identity.model);
    if (!identity.serial.isEmpty())
        text += QCoreApplication::translate("AnalysisReport", ", заводской № %1").arg(identity.serial);
    return text;
}

// An invalid QDate stands for an unknown date. The case with both dates has to be tested first,
// since either of the single-date tests would also match it and drop the other date.
QString CalibrationText(const ReportIdentity& identity)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (identity.calibrationDate.isValid() && identity.calibrationDue.isValid())
        return QCoreApplication::translate("AnalysisReport", "Поверка (калибровка): %1, действительна до %2")
            .arg(identity.calibrationDate.toString(format), identity.calibrationDue.toString(format));
    if (identity.calibrationDate.isValid())
        return QCoreApplication::translate("AnalysisReport", "Поверка (калибровка): %1")
            .arg(identity.calibrationDate.toString(format));
    if (identity.calibrationDue.isValid())
        return QCoreApplication::translate("AnalysisReport", "Поверка (калибровка) действительна до %1")
            .arg(identity.calibrationDue.toString(format));
    return QCoreApplication::translate("AnalysisReport", "Поверка (калибровка): сведений нет");
}

// Start and length are in seconds, the start counted from midnight, so 0 and 86400 together are
// the calendar day and get a wording of their own.
QString ShiftsText(const ShiftPlan& plan)
{
    if (plan.start == 0 && plan.length == kDay)
        return QCoreApplication::translate("AnalysisReport", "Смены: календарные сутки (00:00-24:00)");
    const QString text =
        QCoreApplication::translate("AnalysisReport", "Смены: %1 каждого дня").arg(ShiftPlanText(plan));
    // The note appears only when the shift runs past midnight: 20:00 for 12 hours is 72000 + 43200
    // = 115200, above 86400. A shift from 16:00 for 8 hours ends at exactly 86400 and gets no
    // note.
    return plan.start + plan.length > kDay
        ? text + QCoreApplication::translate("AnalysisReport", " (смена через полночь относится к дню своего начала)")
        : text;
}

void Heading(ReportPages& pages, const TableAnalysis& analysis, const ReportRequest& request)
{
    pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Отчёт об измерениях"), ReportPages::Font(15, true),
                    2.5);
    const QFont font = ReportPages::Font(9.5);
    pages.Paragraph(InstrumentText(request.instrument), font);
    pages.Paragraph(CalibrationText(request.instrument), font);
    // Each caption keeps its %1 until the loop below fills it, so an entry added here needs
    // exactly one placeholder.
    const std::pair<QString, QString> fields[] = {
        {QCoreApplication::translate("AnalysisReport", "Оператор: %1"), request.fields.operatorName},
        {QCoreApplication::translate("AnalysisReport", "Место измерений: %1"), request.fields.location},
        {QCoreApplication::translate("AnalysisReport", "Задание: %1"), request.fields.task}};
    // A value made of blanks alone counts as empty and its line is left out.
    for (const auto& [caption, value] : fields)
        if (!value.trimmed().isEmpty())
            pages.Paragraph(caption.arg(value.trimmed()), font);
    if (!request.source.isEmpty())
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Источник: %1").arg(request.source), font);
    // *last is read below on the strength of `first` alone, so FirstReading and LastReading must
    // be set or empty together.
    const auto first = analysis.FirstReading(), last = analysis.LastReading();
    pages.Paragraph(first ? QCoreApplication::translate("AnalysisReport", "Период: %1 — %2")
                                .arg(FormatTableTime(*first), FormatTableTime(*last))
                          : QCoreApplication::translate("AnalysisReport", "Период: показаний нет"),
                    font);
    const QString selection = SelectionText(request.filter);
    if (!selection.isEmpty())
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Отбор строк: %1").arg(selection), font);
    pages.Paragraph(ShiftsText(analysis.shifts), font);
    pages.Paragraph(
        QCoreApplication::translate("AnalysisReport", "Отчёт составлен: %1").arg(ZonedTimeText(request.made)), font);
    pages.Paragraph(QCoreApplication::translate(
                        "AnalysisReport",
                        "Время показаний — по часам прибора, как оно записано в архиве, без поправки на часовой пояс."),
                    font);
    if (analysis.skippedRows > 0)
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Строк без даты или значения (не учтены): %1")
                            .arg(analysis.skippedRows),
                        font);
    pages.Advance(pages.Mm(2));
}

// One row per substance with its unit and its three limits. With no substances the heading is left
// out too, so no empty table is painted.
void LimitsTable(ReportPages& pages, const TableAnalysis& analysis, const ReportRequest& request)
{
    if (analysis.substances.empty())
        return;
    pages.Ensure(pages.Mm(20));
    pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Пределы и единицы"), ReportPages::Font(12, true),
                    1.5);
    const Qt::Alignment right = Qt::AlignRight;
    ReportTableContent table;
    // The column widths add up to 180 here (50 + 25 + 35 + 35 + 35), as they do in the report's
    // other tables. To keep that sum, widen one column at the cost of another. Cells are matched
    // to columns by position.
    table.columns = {{QCoreApplication::translate("AnalysisReport", "Вещество"), 50},
                     {QCoreApplication::translate("AnalysisReport", "Единицы"), 25},
                     {QCoreApplication::translate("AnalysisReport", "Предел 8 ч (СВ за смену)"), 35, right},
                     {QCoreApplication::translate("AnalysisReport", "Предел 15 мин (кратковременный)"), 35, right},
                     {QCoreApplication::translate("AnalysisReport", "Потолок (наибольшее показание)"), 35, right}};
    const QChar point = SystemDecimalPoint();
    // The test is on whether the optional holds a value, not on the number, so a limit of 0 would
    // still be printed as a limit and only a missing one shows kNoFigure.
    const auto limit = [&](const std::optional<double>& value) { return value ? LimitText(*value, point) : kNoFigure; };
    for (const SubstanceAnalysis& s : analysis.substances) {
        // Limits and units are keyed by the plain substance name, while the row shows Title(). The
        // two are not interchangeable as a lookup key.
        const SubstanceLimits l = LimitsOf(request.limits, s.rows.name);
        const QString unit = UnitOf(request.units, s.rows.name);
        table.rows.push_back({{s.Title()},
                              {unit.isEmpty() ? QCoreApplication::translate("AnalysisReport", "не заданы") : unit},
                              {limit(l.twa8)},
                              {limit(l.stel15)},
                              {limit(l.ceiling)}});
    }
    PaintReportTable(pages, table);
    pages.Advance(pages.Mm(4));
}

// The figures of a substance are split over two tables, counts and times in the first, levels in
// the second. Both are filled in one pass over the substances, so row n of either table is the
// same substance.
void FigureTables(ReportPages& pages, const TableAnalysis& analysis, const ReportRequest& request)
{
    pages.Ensure(pages.Mm(30));
    pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Показатели за период"), ReportPages::Font(12, true),
                    1.5);
    const Qt::Alignment right = Qt::AlignRight;
    ReportTableContent counts;
    counts.columns = {{QCoreApplication::translate("AnalysisReport", "Вещество"), 28},
                      {QCoreApplication::translate("AnalysisReport", "Показаний"), 16, right},
                      {QCoreApplication::translate("AnalysisReport", "Отказов"), 14, right},
                      {QCoreApplication::translate("AnalysisReport", "Порог 1"), 12, right},
                      {QCoreApplication::translate("AnalysisReport", "Порог 2"), 12, right},
                      {QCoreApplication::translate("AnalysisReport", "Эпизодов"), 15, right},
                      {QCoreApplication::translate("AnalysisReport", "Первое показание"), 28},
                      {QCoreApplication::translate("AnalysisReport", "Последнее показание"), 28},
                      {QCoreApplication::translate("AnalysisReport", "Часов с данными"), 13, right},
                      {QCoreApplication::translate("AnalysisReport", "Часов отказа"), 14, right}};
    ReportTableContent levels;
    levels.columns = {{QCoreApplication::translate("AnalysisReport", "Вещество"), 28},
                      {QCoreApplication::translate("AnalysisReport", "Единицы"), 16},
                      {QCoreApplication::translate("AnalysisReport", "Мин."), 16, right},
                      {QCoreApplication::translate("AnalysisReport", "Макс."), 18, right},
                      {QCoreApplication::translate("AnalysisReport", "Среднее"), 16, right},
                      {QCoreApplication::translate("AnalysisReport", "Наиб. за 15 мин"), 20, right},
                      {QCoreApplication::translate("AnalysisReport", "Начало 15 мин"), 27},
                      {QCoreApplication::translate("AnalysisReport", "Наиб. СВ 8 ч"), 20, right},
                      {QCoreApplication::translate("AnalysisReport", "Смена наиб. СВ"), 19}};
    const QChar point = SystemDecimalPoint();
    for (const SubstanceAnalysis& s : analysis.substances) {
        const Figures& f = s.figures;
        // A substance without limits still gets its rows: its optional limits are handed on to
        // FigureCell as they are.
        const SubstanceLimits limits = LimitsOf(request.limits, s.rows.name);
        counts.rows.push_back({{s.Title()},
                               {QString::number(f.readings)},
                               {QString::number(f.failures)},
                               {QString::number(f.threshold1)},
                               {QString::number(f.threshold2)},
                               {QString::number(f.episodes)},
                               {TimeText(f.first)},
                               {TimeText(f.last)},
                               {FigureText(f.hours, point)},
                               {FigureText(f.failureHours, point)}});
        // The second argument of FigureCell is the limit that figure is held against: the ceiling
        // for the maximum, the 15-minute limit for the highest 15 minutes, the 8-hour limit for
        // the highest shift average. Minimum and mean have none. A shift is named by its date
        // alone: left(10) keeps "18.12.2026" of "18.12.2026 08:00:00".
        levels.rows.push_back({{s.Title()},
                               {UnitOf(request.units, s.rows.name)},
                               FigureCell(f.min, std::nullopt),
                               FigureCell(f.max, limits.ceiling),
                               FigureCell(f.mean, std::nullopt),
                               FigureCell(f.stel15Max, limits.stel15),
                               {TimeText(f.stel15At)},
                               FigureCell(f.twa8Max, limits.twa8),
                               {f.twa8At ? FormatTableTime(*f.twa8At).left(10) : kNoFigure}});
    }
    PaintReportTable(pages, counts);
    pages.Advance(pages.Mm(3));
    PaintReportTable(pages, levels);
    pages.Advance(pages.Mm(4));
}

// A record of years holds tens of thousands of episodes: past this many the report
// sums them up a month a substance (the command line's `episodes` lists them all).
constexpr std::size_t kMaxEpisodeRows = 10000;

// Replaces the episode list when it is too long: adds the episodes up by substance and starting
// month, then paints a row for each pair that occurs. EpisodeTable has painted the section heading
// before calling this.
void EpisodeMonths(ReportPages& pages, const TableAnalysis& analysis)
{
    struct Month {
        int count = 0, level2 = 0;
        Seconds duration = 0, longest = 0;
        // Points into analysis.episodes, not at a copy, so it is good only while that container is
        // left unchanged, as it is throughout this function.
        const Episode* peak = nullptr;
    };
    std::map<std::pair<int, int>, Month> months;  // (substance, month) in that order
    for (const Episode& e : analysis.episodes) {
        const DateTimeFields f = FieldsOf(e.start);
        // Months are numbered through the years so that they sort by time within a substance:
        // December 2024 is 2024 * 12 + 12 - 1 = 24299 and January 2025 is 24300. The first episode
        // of a pair creates its zeroed Month. An episode that runs into the next month counts
        // wholly in the month it starts in.
        Month& m = months[{e.substance, f.year * 12 + f.month - 1}];
        ++m.count;
        m.level2 += e.level == Mark::Threshold2 ? 1 : 0;
        m.duration += e.duration;
        m.longest = std::max(m.longest, e.duration);
        // The null test must come first, as the first episode of a month has no peak to compare
        // with. The comparison is strict, so of equal peaks the one met first keeps its place and
        // its start time is the one printed.
        if (!m.peak || e.peak > m.peak->peak)
            m.peak = &e;
    }
    pages.Paragraph(QCoreApplication::translate("AnalysisReport",
                                                "Эпизодов %1 — по строке на вещество и месяц; все эпизоды по "
                                                "одному выводит gasarchive-cli episodes.")
                        .arg(analysis.episodes.size()),
                    ReportPages::Font(8), 1);
    const Qt::Alignment right = Qt::AlignRight;
    ReportTableContent table;
    table.columns = {{QCoreApplication::translate("AnalysisReport", "Вещество"), 36},
                     {QCoreApplication::translate("AnalysisReport", "Месяц"), 16},
                     {QCoreApplication::translate("AnalysisReport", "Эпизодов"), 16, right},
                     {QCoreApplication::translate("AnalysisReport", "Из них «Порог 2»"), 18, right},
                     {QCoreApplication::translate("AnalysisReport", "Общая длительность"), 24},
                     {QCoreApplication::translate("AnalysisReport", "Самый долгий"), 20},
                     {QCoreApplication::translate("AnalysisReport", "Пик"), 18, right},
                     {QCoreApplication::translate("AnalysisReport", "Начало эпизода с пиком"), 32}};
    const QChar point = SystemDecimalPoint();
    // m.peak is not null here: an entry comes into being only in the loop above, which sets its
    // peak in the same step.
    for (const auto& [key, m] : months) {
        ReportCell level2{QString::number(m.level2)};
        level2.bold = m.level2 > 0;
        // key.first is an index into analysis.substances. key.second is turned back into a month:
        // 24299 % 12 + 1 = 12 and 24299 / 12 = 2024 give "12.2024"; the month is padded to two
        // digits, so January 2025 reads "01.2025".
        table.rows.push_back(
            {{analysis.substances[std::size_t(key.first)].Title()},
             {QStringLiteral("%1.%2").arg(key.second % 12 + 1, 2, 10, QLatin1Char('0')).arg(key.second / 12)},
             {QString::number(m.count)},
             level2,
             {DurationText(m.duration)},
             {DurationText(m.longest)},
             {FigureText(m.peak->peak, point)},
             {FormatTableTime(m.peak->start)}});
    }
    PaintReportTable(pages, table);
    pages.Advance(pages.Mm(4));
}

// Paints the heading, then one of three bodies: a line saying there are no episodes, the monthly
// sums, or a row for each episode.
void EpisodeTable(ReportPages& pages, const TableAnalysis& analysis)
{
    pages.Ensure(pages.Mm(25));
    pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Эпизоды превышения порогов"),
                    ReportPages::Font(12, true), 1.5);
    if (analysis.episodes.empty()) {
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Эпизодов нет."), ReportPages::Font(9.5));
        pages.Advance(pages.Mm(4));
        return;
    }
    // Exactly 10000 episodes are still listed one by one; 10001 go to the monthly sums.
    // EpisodeMonths leaves its own space at the end, so nothing is advanced here.
    if (analysis.episodes.size() > kMaxEpisodeRows) {
        EpisodeMonths(pages, analysis);
        return;
    }
    const Qt::Alignment right = Qt::AlignRight;
    ReportTableContent table;
    // Entries 0 to 6 are used below, so the list must hold at least seven captions, in the order
    // of the cells: substance, level, start, end, duration, peak, rows. The number column in front
    // is the report's own.
    const QStringList captions = EpisodeColumnCaptions();
    // The level column holds "Threshold 2" as well as «Порог 2».
    table.columns = {{QStringLiteral("№"), 10, right},
                     {captions[0], 25},
                     {captions[1], 21},
                     {captions[2], 31},
                     {captions[3], 31},
                     {captions[4], 22},
                     {captions[5], 23, right},
                     {captions[6], 17, right}};
    const QChar point = SystemDecimalPoint();
    int number = 0;
    for (const Episode& e : analysis.episodes) {
        // Anything other than Threshold2 is labelled as threshold 1, so a further kind of mark on
        // an episode would need its own case here.
        ReportCell level{e.level == Mark::Threshold2 ? QCoreApplication::translate("AnalysisReport", "Порог 2")
                                                     : QCoreApplication::translate("AnalysisReport", "Порог 1")};
        level.background = MarkTint(e.level);
        level.bold = e.level == Mark::Threshold2;
        // The number is the episode's place in analysis.episodes, counted from 1 across the
        // substances; it does not start again with each one.
        table.rows.push_back({{QString::number(++number)},
                              {analysis.substances[std::size_t(e.substance)].Title()},
                              level,
                              {FormatTableTime(e.start)},
                              {FormatTableTime(e.end)},
                              {DurationText(e.duration)},
                              {FigureText(e.peak, point)},
                              {QString::number(e.rows.size())}});
    }
    PaintReportTable(pages, table);
    pages.Advance(pages.Mm(4));
}

// Explains the figures in prose. The ten minutes, the 15 minutes and the 8 hours are written out
// in the text and not taken from constants such as kMaxHold, so a change to the calculation has to
// be made here by hand as well.
void Definitions(ReportPages& pages)
{
    pages.Ensure(pages.Mm(30));
    pages.Paragraph(QCoreApplication::translate("AnalysisReport", "Как получены показатели"),
                    ReportPages::Font(12, true), 1.5);
    const QFont font = ReportPages::Font(8);
    // QT_TRANSLATE_NOOP only marks the strings for the translation tools and leaves them as they
    // are. They are translated in the loop below, whose context must stay the same
    // "AnalysisReport" for the lookup to find them.
    const char* const lines[] = {
        QT_TRANSLATE_NOOP("AnalysisReport",
                          "Показание действует от своего времени до следующей строки того же вещества, но не дольше "
                          "10 минут. Время после строки «Отказ» — время отказа; время, которое не покрывает ни одна "
                          "строка, — без данных. В средних за 15 минут и за смену время отказа и время без данных "
                          "считаются нулём."),
        QT_TRANSLATE_NOOP("AnalysisReport",
                          "СВ 8 ч (средневзвешенная за смену): сумма «концентрация × время» за смену, делённая на "
                          "8 часов, каким бы ни было время смены (так считают OSHA 29 CFR 1910.1000(d) и EH40). "
                          "Наибольшее СВ 8 ч — у смены, указанной рядом."),
        QT_TRANSLATE_NOOP("AnalysisReport",
                          "Наибольшее за 15 минут: наибольшее среднее по любым 15 минутам подряд, с какой бы секунды "
                          "они ни начинались; в таблице смен — по 15 минутам внутри смены. «Начало 15 мин» — когда "
                          "начинаются такие 15 минут."),
        QT_TRANSLATE_NOOP("AnalysisReport",
                          "Мин., макс., среднее, число показаний и эпизоды — по строкам в периоде отчёта; часы — "
                          "время, покрытое показаниями (и отказами) в периоде."),
        QT_TRANSLATE_NOOP("AnalysisReport",
                          "Пределы: предел 8 ч сравнивается с СВ 8 ч каждой смены, предел 15 мин — с наибольшим за "
                          "15 минут, потолок — с наибольшим показанием. Значение выше своего предела отмечено знаком "
                          "▲, жирным шрифтом и красным цветом."),
        QT_TRANSLATE_NOOP("AnalysisReport",
                          "Эпизод — подряд идущие показания с отметкой «Порог 1» или «Порог 2»; его длительность — "
                          "до конца действия последнего отмеченного показания.")};
    for (const char* line : lines)
        pages.Paragraph(QCoreApplication::translate("AnalysisReport", line), font, 1.2);
}

// Paints the whole report on a writer that SetUpWriter has prepared and returns the number of
// pages, or -1 when painting could not be started or finished. Whatever changes the number of
// pages must act alike in both passes, or the total printed on the pages will be wrong.
int PaintReport(QPdfWriter& writer, const TableAnalysis& analysis, const ReportRequest& request, int pageCount)
{
    QPainter painter;
    if (!painter.begin(&writer))
        return -1;
    ReportPages pages(writer, painter, pageCount);
    Heading(pages, analysis, request);
    LimitsTable(pages, analysis, request);
    for (std::size_t i = 0; i < analysis.substances.size(); ++i) {
        const SubstanceAnalysis& s = analysis.substances[i];
        const qsizetype place = request.colorOrder.indexOf(s.rows.name);
        // The colour and line style follow the substance's place in colorOrder. With the order CO,
        // H2S, CH4 and a report on CH4 alone, the place is 2 and colour 2 is used, although the
        // substance is number 0 here. With an empty list indexOf gives -1 and the index in the
        // report decides.
        const int colour = place >= 0 ? int(place) : int(i);
        PaintSubstanceSection(pages,
                              {&analysis, &s, SubstanceColor(colour), SubstanceLineStyle(colour),
                               LimitsOf(request.limits, s.rows.name), UnitOf(request.units, s.rows.name)});
    }
    FigureTables(pages, analysis, request);
    EpisodeTable(pages, analysis);
    Definitions(pages);
    // Finish has to run while the painter is still active, so it comes before painter.end().
    pages.Finish();
    if (!painter.end())
        return -1;
    return pages.Page();
}

// Must run before PaintReport, because starting the painter opens the first page with the layout
// set at that time. Both passes go through here, so they break pages for the same sheet. The
// margins are 0, which puts the origin at the sheet's corner, and at 600 dots an inch a millimetre
// is about 23.6 units.
void SetUpWriter(QPdfWriter& writer)
{
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(600);
    writer.setTitle(QCoreApplication::translate("AnalysisReport", "Отчёт об измерениях"));
    writer.setCreator(QStringLiteral("GasArchive"));
}

}  // namespace

QString ZonedTimeText(const QDateTime& moment)
{
    const int offset = moment.offsetFromUtc();
    // The sign is taken off before the split into hours and minutes, so neither part comes out
    // negative: an offset of -12600 s is 210 minutes, 210 / 60 = 3 and 210 % 60 = 30, printed as
    // "UTC-03:30". An offset of 0 is printed as "+00:00".
    const int minutes = std::abs(offset) / 60;
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        + QStringLiteral(" UTC%1%2:%3")
              .arg(QChar(offset < 0 ? u'-' : u'+'))
              .arg(minutes / 60, 2, 10, QLatin1Char('0'))
              .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Relies on the samples being in time order, since only the first and the last are looked at. When
// it returns false, *from and *to are left as they were.
bool SubstancePeriod(const TableAnalysis& analysis, const SubstanceAnalysis& substance, Seconds* from, Seconds* to)
{
    const auto& samples = substance.rows.samples;
    if (samples.empty())
        return false;
    Seconds first = samples.front().time;
    // Only a reading is held for kMaxHold after its row; a failure row at the end adds no time.
    Seconds last = samples.back().time + (samples.back().failure ? 0 : kMaxHold);
    if (analysis.period.from)
        first = std::max(first, *analysis.period.from);
    // The period's end is its last included second, so the span ends one second later: with a last
    // reading at 5000 and a hold of 600 s the end is 5600, and a period up to 5299 cuts it to
    // 5300.
    if (analysis.period.to)
        last = std::min(last, *analysis.period.to + 1);
    // Equality is let through: a lone failure row gives last == first and is then widened to
    // kMaxHold. As the widening comes after the cut, *to can lie beyond the end of the period.
    if (last < first)
        return false;
    *from = first;
    *to = std::max(last, first + kMaxHold);
    return true;
}

// Takes the earliest start and the latest end over the substances that have samples. Unlike
// SubstancePeriod it does not cut the span to analysis.period. The result is at least kMaxHold
// long, so a chart axis built on it has no zero width.
void ChartPeriod(const TableAnalysis& analysis, Seconds* from, Seconds* to)
{
    // Until the first substance with samples is met, *from and *to are set without being read, so
    // the caller need not initialise them.
    bool any = false;
    for (const SubstanceAnalysis& s : analysis.substances) {
        const auto& samples = s.rows.samples;
        if (samples.empty())
            continue;
        const Seconds first = samples.front().time;
        const Seconds last = samples.back().time + (samples.back().failure ? 0 : kMaxHold);
        *from = any ? std::min(*from, first) : first;
        *to = any ? std::max(*to, last) : last;
        any = true;
    }
    // With no samples at all the span is 0 to kMaxHold, a placeholder counted from the start of
    // 1970.
    if (!any) {
        *from = 0;
        *to = kMaxHold;
    } else if (*to - *from < kMaxHold) {
        *to = *from + kMaxHold;
    }
}

// Nothing at `path` changes before the commit at the very end: each earlier failure returns with
// the old file, if there was one, still in place.
bool WriteAnalysisReport(const TableAnalysis& analysis, const ReportRequest& request, const QString& path,
                         QString* error)
{
    // Returns false so that each failing step can be a single return statement. `error` may be
    // null. Both texts go into one arg call, so a "%2" inside the path is not taken for a
    // placeholder.
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QCoreApplication::translate("AnalysisReport", "Не удалось записать отчёт \"%1\". %2")
                         .arg(QFileInfo(path).absoluteFilePath(), reason);
        return false;
    };
    // Tested before any painting, so a folder given as the path costs no rendering and gets a
    // plain reason.
    if (QFileInfo(path).isDir())
        return fail(QCoreApplication::translate("AnalysisReport", "Это папка."));
    // A first pass without the charts counts the pages, so each page can say "из M".
    int pageCount = 0;
    {
        // The bytes of this pass are thrown away with the buffer; only the page count leaves the
        // block.
        QBuffer counting;
        counting.open(QIODevice::WriteOnly);
        QPdfWriter writer(&counting);
        SetUpWriter(writer);
        pageCount = PaintReport(writer, analysis, request, 0);
        // Catches both the -1 of a painter that failed and a count of 0, which would make the
        // second pass look like a counting pass.
        if (pageCount <= 0)
            return fail(QCoreApplication::translate("AnalysisReport", "Не удалось начать страницу PDF."));
    }
    // The PDF is made in memory and written in one piece: a short write (a full disk)
    // is then seen, and the temporary file is dropped instead of renamed.
    QByteArray pdf;
    {
        // The block ends the writer and the buffer before `pdf` is used below, so nothing still
        // refers to the array when it is written out.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        SetUpWriter(writer);
        if (PaintReport(writer, analysis, request, pageCount) <= 0)
            return fail(QCoreApplication::translate("AnalysisReport", "Не удалось завершить PDF."));
    }
    QSaveFile file(path);
    // Unbuffered makes write() hand the bytes straight to the system, so its return value tells
    // what was really taken and the size check below means something.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(pdf) != pdf.size()) {
        // The text is fetched before cancelWriting, which sets an error of its own and would hide
        // the reason for the short write.
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    // The commit does the rename over `path` and can fail by itself, so success is reported only
    // after it.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace analysis
