#pragma once
// The colour that marks a concentration cell: yellow for a threshold-1 text, red for
// threshold 2, orange for a failure; an invalid colour leaves the grid's own.
#include <QColor>
#include <QString>

QColor MarkColorFor(const QString& cellText);
