#pragma once
// Keeps controls placed at absolute design positions in step with a resized window:
// each control follows the window edges it is anchored to (an edge followed on both
// sides stretches the control).
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

class EdgeAnchors {
public:
    explicit EdgeAnchors(QSize designSize) : designSize_(designSize) {}
    // Places widget at its design geometry and records which edges it follows.
    void Place(QWidget* widget, QRect designGeometry, Qt::Edges edges);
    // A control sized to its own content (a label): only its position follows the edges.
    void PlaceSizedToContent(QWidget* widget, QPoint designPosition, Qt::Edges edges);
    // Moves and sizes every control for the container's current size.
    void Apply(QSize current) const;

private:
    struct Entry {
        QWidget* widget;
        QRect design;
        Qt::Edges edges;
        bool keepSize;
    };
    QSize designSize_;
    std::vector<Entry> entries_;
};
