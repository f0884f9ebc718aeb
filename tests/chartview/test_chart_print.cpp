// Printing the chart to a PDF printer, checked with poppler's tools.
#include "chart/view/ChartPrint.h"
#include "chart/view/ChartView.h"
#include "tests/support/PdfTools.h"

#include <QChart>
#include <QImage>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Prints a filled chart to a PDF file and inspects the result from outside with command-line
// tools: page format, absence of images, text and the position of the chart on the page. A second
// test makes the output impossible to open and checks the error message. Both verify that the
// printer keeps the orientation it had before. Fill gives both the same 500 points, whose labels
// contain the date that is later searched for in the PDF text.
void Fill(ChartView& view)
{
    std::vector<ChartPoint> points;
    for (int r = 1; r <= 500; ++r)
        points.push_back(
            {double(r), double(r % 50), QStringLiteral("05.03.2024 10:%1:00").arg(r % 60, 2, 10, QLatin1Char('0'))});
    view.AddPoints(points);
}

}  // namespace

class TestChartPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // A skip raised in initTestCase skips the whole test class, including the failure test,
        // which does not use these tools.
        for (const char* tool : {"pdfinfo", "pdfimages", "pdftotext", "pdftoppm"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                QSKIP("poppler-utils is not installed");
    }

    // The page must come out landscape whichever way the printer was set, and that setting must be
    // back afterwards.
    void landscapeWithMargins_data()
    {
        QTest::addColumn<QPageLayout::Orientation>("former");
        QTest::newRow("from portrait") << QPageLayout::Portrait;
        QTest::newRow("from landscape") << QPageLayout::Landscape;
    }
    void landscapeWithMargins()
    {
        QFETCH(QPageLayout::Orientation, former);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));

        ChartView view;
        // The proportions, about 1.54, differ from those of an A4 landscape page, about 1.41. A
        // print that kept the widget's shape would therefore miss some of the margins checked
        // below.
        view.resize(665, 433);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        Fill(view);
        // A coloured background shows where the chart lands on the page.
        view.chart()->setBackgroundBrush(QColor(0, 0, 255));

        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(former);

        QString error;
        // On failure the message filled in by PrintChart becomes the test's own output.
        QVERIFY2(PrintChart(view, printer, &error), qPrintable(error));
        QVERIFY(error.isEmpty());
        QCOMPARE(printer.pageLayout().orientation(), former);

        const QString info = PdfTool(QStringLiteral("pdfinfo"), {pdf});
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
        QVERIFY2(size.hasMatch(), qPrintable(info));
        // The size is listed as width x height, so a larger first number means landscape.
        QVERIFY(size.captured(1).toDouble() > size.captured(2).toDouble());
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));

        // Vectors and text, not a picture of the screen.
        const QString images = PdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        // The listing has two header lines and one more line for each image, so a chart printed as
        // a bitmap would raise the count.
        QCOMPARE(images.count(QLatin1Char('\n')), 2);  // the header lines only
        const QString text = PdfTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(text.contains(QStringLiteral("05.03.2024")), qPrintable(text));

        // The chart fills the page up to 5 % of its width and height, stretched.
        const QString base = dir.filePath(QStringLiteral("page"));
        // At 40 dots an inch the page is about 468 by 331 pixels, so the 1 % tolerance below is
        // three to five pixels. With -singlefile the output is the base name plus .png, without a
        // page number.
        PdfTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf,
             base});
        const QImage page(base + QStringLiteral(".png"));
        QVERIFY(!page.isNull());
        // Grows into the bounding box of the blue pixels. Starting from a null rectangle is fine,
        // because uniting it with a pixel gives that pixel.
        QRect blue;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // The limits leave some room for blended edge pixels but exclude white paper and
                // the red line.
                if (c.blue() > 200 && c.red() < 60 && c.green() < 60)
                    blue |= QRect(x, y, 1, 1);
            }
        const double w = page.width();
        const double h = page.height();
        // QRect's right and bottom name the last pixel inside, so 1 is added to get the outer edge
        // before dividing by the page size.
        QVERIFY2(qAbs(blue.left() / w - 0.05) < 0.01 && qAbs((blue.right() + 1) / w - 0.95) < 0.01
                     && qAbs(blue.top() / h - 0.05) < 0.01 && qAbs((blue.bottom() + 1) / h - 0.95) < 0.01,
                 qPrintable(QStringLiteral("chart at %1,%2 %3x%4 on %5x%6")
                                .arg(blue.x())
                                .arg(blue.y())
                                .arg(blue.width())
                                .arg(blue.height())
                                .arg(w)
                                .arg(h)));
    }

    void failureReportedAndOrientationRestored()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        ChartView view;
        Fill(view);
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The folders in this path are not created, so the printer cannot open its file.
        printer.setOutputFileName(dir.filePath(QStringLiteral("missing/folder/chart.pdf")));
        printer.setPageOrientation(QPageLayout::Portrait);

        QString error;
        QVERIFY(!PrintChart(view, printer, &error));
        QVERIFY(!error.isEmpty());
        // The message must name the file, so a user can tell which output failed.
        QVERIFY2(error.contains(QStringLiteral("chart.pdf")), qPrintable(error));
        // The orientation has to be restored on the failure path as well.
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Portrait);
        QVERIFY(!QFile::exists(printer.outputFileName()));
        // No message wanted: still no crash.
        QVERIFY(!PrintChart(view, printer, nullptr));
    }
};

QTEST_MAIN(TestChartPrint)
#include "test_chart_print.moc"
