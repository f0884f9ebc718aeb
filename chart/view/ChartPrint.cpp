#include "chart/view/ChartPrint.h"

#include "chart/view/ChartView.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

namespace {

void SetError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

QString PrinterName(const QPrinter& printer)
{
    return printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
}

}  // namespace

bool PrintChart(ChartView& view, QPrinter& printer, QString* error)
{
    const QPageLayout::Orientation former = printer.pageLayout().orientation();
    const auto restore = qScopeGuard([&printer, former] { printer.setPageOrientation(former); });
    printer.setPageOrientation(QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(&printer)) {
        SetError(error,
                 QCoreApplication::translate("ChartPrint", "Не удалось начать печать: \"%1\" недоступен для вывода")
                     .arg(PrinterName(printer)));
        return false;
    }

    // The painter's origin is the printable area's corner, not the paper's.
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const QRectF printable = printer.pageRect(QPrinter::DevicePixel);
    QRectF target(paper.width() * kPrintMargin, paper.height() * kPrintMargin, paper.width() * (1 - 2 * kPrintMargin),
                  paper.height() * (1 - 2 * kPrintMargin));
    target.translate(paper.topLeft() - printable.topLeft());

    // Points added since the last paint may still wait for their layout.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The scene, not the view: the view would be rasterised into a page-sized image.
    const QRectF source = view.chart()->sceneBoundingRect();
    view.scene()->render(&painter, target, source, Qt::IgnoreAspectRatio);

    if (!painter.end() || printer.printerState() == QPrinter::Error) {
        SetError(error,
                 QCoreApplication::translate("ChartPrint", "Печать на \"%1\" не удалась").arg(PrinterName(printer)));
        return false;
    }
    return true;
}
