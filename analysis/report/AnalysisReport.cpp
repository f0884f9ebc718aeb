#include "analysis/report/AnalysisReport.h"

#include "analysis/Exposure.h"
#include "analysis/FigureText.h"
#include "analysis/report/ReportChart.h"
#include "analysis/report/ReportPages.h"
#include "analysis/report/ReportTable.h"
#include "analysis/report/SubstanceColors.h"
#include "common/DecimalNumber.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace analysis {

namespace {

constexpr double kChartHeightMm = 62;
constexpr double kLegendHeightMm = 5;

double LineHeight(QPainter& p, const QFont& font) { return QFontMetricsF(font, p.device()).height(); }

// One line of text at the current position.
void Line(ReportPages& pages, const QString& text, const QFont& font, double gapMm = 0.8)
{
    QPainter& p = pages.Painter();
    const double h = LineHeight(p, font);
    pages.Ensure(h);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRectF(pages.Column().left(), pages.Y(), pages.Column().width(), h), Qt::AlignLeft | Qt::AlignVCenter,
               text);
    pages.Advance(h + pages.Mm(gapMm));
}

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

void Heading(ReportPages& pages, const TableAnalysis& analysis, const ReportRequest& request)
{
    Line(pages, QCoreApplication::translate("AnalysisReport", "Отчёт об измерениях"), ReportPages::Font(15, true), 2.5);
    const QFont font = ReportPages::Font(9.5);
    Line(pages, QCoreApplication::translate("AnalysisReport", "Прибор: %1").arg(request.instrument), font);
    if (!request.source.isEmpty())
        Line(pages, QCoreApplication::translate("AnalysisReport", "Источник: %1").arg(request.source), font);
    const auto first = analysis.FirstReading(), last = analysis.LastReading();
    Line(pages,
         first ? QCoreApplication::translate("AnalysisReport", "Период: %1 — %2")
                     .arg(FormatTableTime(*first), FormatTableTime(*last))
               : QCoreApplication::translate("AnalysisReport", "Период: показаний нет"),
         font);
    const QString selection = SelectionText(request.filter);
    if (!selection.isEmpty())
        Line(pages, QCoreApplication::translate("AnalysisReport", "Отбор строк: %1").arg(selection), font);
    Line(pages,
         QCoreApplication::translate("AnalysisReport", "Отчёт составлен: %1")
             .arg(request.made.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))),
         font);
    if (analysis.skippedRows > 0)
        Line(pages,
             QCoreApplication::translate("AnalysisReport", "Строк без даты или значения (не учтены): %1")
                 .arg(analysis.skippedRows),
             font);
    pages.Advance(pages.Mm(3));
}

void Legend(ReportPages& pages, QColor color, bool withLimit)
{
    QPainter& p = pages.Painter();
    const QFont font = ReportPages::Font(7);
    const QFontMetricsF metrics(font, p.device());
    p.save();
    p.setFont(font);
    const double y = pages.Y() + pages.Mm(kLegendHeightMm) / 2;
    double x = pages.Column().left() + pages.Mm(12);
    const auto caption = [&](const QString& text) {
        p.setPen(Qt::black);
        p.drawText(QPointF(x + pages.Mm(1.5), y + metrics.ascent() / 2 - metrics.descent() / 2), text);
        x += pages.Mm(1.5) + metrics.horizontalAdvance(text) + pages.Mm(5);
    };
    QPen pen(color);
    pen.setWidthF(pages.Mm(0.35));
    p.setPen(pen);
    p.drawLine(QPointF(x, y), QPointF(x + pages.Mm(6), y));
    x += pages.Mm(6);
    caption(QCoreApplication::translate("AnalysisReport", "показания"));
    if (withLimit) {
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawLine(QPointF(x, y), QPointF(x + pages.Mm(6), y));
        x += pages.Mm(6);
        caption(QCoreApplication::translate("AnalysisReport", "предел"));
    }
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
    p.restore();
    pages.Advance(pages.Mm(kLegendHeightMm));
}

void Charts(ReportPages& pages, const TableAnalysis& analysis, const ReportRequest& request)
{
    Seconds from = 0, to = 1;
    ChartPeriod(analysis, &from, &to);
    const QFont titleFont = ReportPages::Font(10, true);
    for (std::size_t i = 0; i < analysis.substances.size(); ++i) {
        const SubstanceAnalysis& s = analysis.substances[i];
        const std::optional<double> limit = LimitsOf(request.limits, s.rows.name).twa8;
        const double title = LineHeight(pages.Painter(), titleFont) + pages.Mm(1);
        pages.Ensure(title + pages.Mm(kChartHeightMm + kLegendHeightMm));
        QString heading = s.rows.name;
        if (limit)
            heading += QCoreApplication::translate("AnalysisReport", " (предел %1)")
                           .arg(FigureText(*limit, SystemDecimalPoint(), 6));
        Line(pages, heading, titleFont, 1);
        ReportChartContent content;
        content.substance = &s;
        const qsizetype place = request.colorOrder.indexOf(s.rows.name);
        content.color = SubstanceColor(place >= 0 ? int(place) : int(i));
        content.limit = limit;
        content.from = from;
        content.to = to;
        content.unitsPerMm = pages.Mm(1);
        const QRectF rect(pages.Column().left(), pages.Y(), pages.Column().width(), pages.Mm(kChartHeightMm));
        PaintReportChart(pages.Painter(), rect, content);
        pages.Advance(rect.height());
        Legend(pages, content.color, limit.has_value());
        pages.Advance(pages.Mm(3));
    }
}

ReportCell FigureCell(const std::optional<double>& value, const std::optional<double>& limit)
{
    ReportCell cell{FigureText(value, SystemDecimalPoint(), limit)};
    if (AboveLimit(value, limit))
        cell.color = OverLimitColor();
    return cell;
}

void FigureTables(ReportPages& pages, const TableAnalysis& analysis, const ReportRequest& request)
{
    pages.Ensure(pages.Mm(30));
    Line(pages, QCoreApplication::translate("AnalysisReport", "Показатели"), ReportPages::Font(12, true), 1.5);
    const Qt::Alignment right = Qt::AlignRight;
    ReportTableContent counts;
    counts.columns = {{QCoreApplication::translate("AnalysisReport", "Вещество"), 28},
                      {QCoreApplication::translate("AnalysisReport", "Показаний"), 17, right},
                      {QCoreApplication::translate("AnalysisReport", "Отказов"), 15, right},
                      {QCoreApplication::translate("AnalysisReport", "Порог 1"), 12, right},
                      {QCoreApplication::translate("AnalysisReport", "Порог 2"), 12, right},
                      {QCoreApplication::translate("AnalysisReport", "Эпизодов"), 16, right},
                      {QCoreApplication::translate("AnalysisReport", "Первое показание"), 31},
                      {QCoreApplication::translate("AnalysisReport", "Последнее показание"), 31},
                      {QCoreApplication::translate("AnalysisReport", "Часов с данными"), 18, right}};
    ReportTableContent levels;
    levels.columns = {{QCoreApplication::translate("AnalysisReport", "Вещество"), 28},
                      {QCoreApplication::translate("AnalysisReport", "Мин."), 20, right},
                      {QCoreApplication::translate("AnalysisReport", "Макс."), 20, right},
                      {QCoreApplication::translate("AnalysisReport", "Среднее"), 20, right},
                      {QCoreApplication::translate("AnalysisReport", "Наибольшее среднее за 15 мин"), 30, right},
                      {QCoreApplication::translate("AnalysisReport", "Наибольшее среднее за 8 ч"), 30, right},
                      {QCoreApplication::translate("AnalysisReport", "Предел"), 32, right}};
    const QChar point = SystemDecimalPoint();
    for (const SubstanceAnalysis& s : analysis.substances) {
        const Figures& f = s.figures;
        const SubstanceLimits limit = LimitsOf(request.limits, s.rows.name);
        counts.rows.push_back({{s.rows.name},
                               {QString::number(f.readings)},
                               {QString::number(f.failures)},
                               {QString::number(f.threshold1)},
                               {QString::number(f.threshold2)},
                               {QString::number(f.episodes)},
                               {TimeText(f.first)},
                               {TimeText(f.last)},
                               {FigureText(f.hours, point)}});
        levels.rows.push_back({{s.rows.name},
                               FigureCell(f.min, std::nullopt),
                               FigureCell(f.max, limit.ceiling),
                               FigureCell(f.mean, std::nullopt),
                               FigureCell(f.stel15Max, limit.stel15),
                               FigureCell(f.twa8Max, limit.twa8),
                               {limit.twa8 ? FigureText(*limit.twa8, point, 6) : kNoFigure}});
    }
    PaintReportTable(pages, counts);
    pages.Advance(pages.Mm(3));
    PaintReportTable(pages, levels);
    pages.Advance(pages.Mm(1.5));
    const QFont note = ReportPages::Font(7);
    Line(pages,
         QCoreApplication::translate("AnalysisReport",
                                     "Показание действует до следующей строки того же вещества, но не дольше 10 минут; "
                                     "время без данных считается нулём."),
         note, 0.3);
    Line(pages,
         QCoreApplication::translate("AnalysisReport",
                                     "Наибольшее среднее — по окнам 15 минут и 8 часов, начинающимся с показания. "
                                     "Значения выше предела выделены красным."),
         note, 0);
    pages.Advance(pages.Mm(4));
}

void EpisodeTable(ReportPages& pages, const TableAnalysis& analysis)
{
    pages.Ensure(pages.Mm(25));
    Line(pages, QCoreApplication::translate("AnalysisReport", "Эпизоды превышения порогов"),
         ReportPages::Font(12, true), 1.5);
    if (analysis.episodes.empty()) {
        Line(pages, QCoreApplication::translate("AnalysisReport", "Эпизодов нет."), ReportPages::Font(9.5));
        return;
    }
    const Qt::Alignment right = Qt::AlignRight;
    ReportTableContent table;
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
        ReportCell level{e.level == Mark::Threshold2 ? QCoreApplication::translate("AnalysisReport", "Порог 2")
                                                     : QCoreApplication::translate("AnalysisReport", "Порог 1")};
        level.background = MarkColor(e.level);
        table.rows.push_back({{QString::number(++number)},
                              {analysis.substances[std::size_t(e.substance)].rows.name},
                              level,
                              {FormatTableTime(e.start)},
                              {FormatTableTime(e.end)},
                              {DurationText(e.end - e.start)},
                              {FigureText(e.peak, point)},
                              {QString::number(e.rows.size())}});
    }
    PaintReportTable(pages, table);
}

}  // namespace

void ChartPeriod(const TableAnalysis& analysis, Seconds* from, Seconds* to)
{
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
    if (!any) {
        *from = 0;
        *to = kMaxHold;
    } else if (*to - *from < kMaxHold) {
        *to = *from + kMaxHold;
    }
}

bool WriteAnalysisReport(const TableAnalysis& analysis, const ReportRequest& request, const QString& path,
                         QString* error)
{
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QCoreApplication::translate("AnalysisReport", "Не удалось записать отчёт \"%1\". %2")
                         .arg(QFileInfo(path).absoluteFilePath(), reason);
        return false;
    };
    if (QFileInfo(path).isDir())
        return fail(QCoreApplication::translate("AnalysisReport", "Это папка."));
    // The PDF is made in memory and written in one piece: a short write (a full disk)
    // is then seen, and the temporary file is dropped instead of renamed.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        writer.setResolution(600);
        writer.setTitle(QCoreApplication::translate("AnalysisReport", "Отчёт об измерениях"));
        writer.setCreator(QStringLiteral("GasArchive"));
        QPainter painter;
        if (!painter.begin(&writer))
            return fail(QCoreApplication::translate("AnalysisReport", "Не удалось начать страницу PDF."));
        ReportPages pages(writer, painter);
        Heading(pages, analysis, request);
        Charts(pages, analysis, request);
        FigureTables(pages, analysis, request);
        EpisodeTable(pages, analysis);
        pages.Finish();
        if (!painter.end())
            return fail(QCoreApplication::translate("AnalysisReport", "Не удалось завершить PDF."));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (file.write(pdf) != pdf.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return fail(reason);
    }
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

}  // namespace analysis
