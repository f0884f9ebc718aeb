#include "app/CellColor.h"

QColor MarkColorFor(const QString& cellText)
{
    // The order matters: a text with both thresholds is yellow.
    if (cellText.contains(QStringLiteral("Порог 1")))
        return QColor(255, 255, 0);
    if (cellText.contains(QStringLiteral("Порог 2")))
        return QColor(255, 0, 0);
    if (cellText.contains(QStringLiteral("Отказ")))
        return QColor(255, 128, 0);
    return {};
}
