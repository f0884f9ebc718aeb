/*
 * Records each control's design geometry and works out its place from that on every Apply, not
 * from where the control stands now, so repeated resizes do not add up. The entries hold plain
 * pointers: each widget must outlive the calls to Apply.
 */
#include "app/EdgeAnchors.h"

#include <QWidget>

void EdgeAnchors::Place(QWidget* widget, QRect designGeometry, Qt::Edges edges)
{
    widget->setGeometry(designGeometry);
    entries_.push_back({widget, designGeometry, edges, false});
}

void EdgeAnchors::PlaceSizedToContent(QWidget* widget, QPoint designPosition, Qt::Edges edges)
{
    widget->move(designPosition);
    entries_.push_back({widget, QRect(designPosition, QSize(0, 0)), edges, true});
}

void EdgeAnchors::Apply(QSize current) const
{
    const int dw = current.width() - designSize_.width();
    const int dh = current.height() - designSize_.height();
    for (const Entry& e : entries_) {
        QRect r = e.design;
        // The design size here is 0 by 0, so the widget's present size is used.
        if (e.keepSize)
            r.setSize(e.widget->size());
        const bool left = e.edges & Qt::LeftEdge, right = e.edges & Qt::RightEdge;
        const bool top = e.edges & Qt::TopEdge, bottom = e.edges & Qt::BottomEdge;
        // In a window 100 wider than designed, both edges turn a width of 200 into 300, the right
        // edge alone moves the control by 100, and the left alone leaves it in place.
        if (left && right && !e.keepSize)
            r.setWidth(std::max(0, r.width() + dw));
        else if (right)
            r.translate(dw, 0);
        if (top && bottom && !e.keepSize)
            r.setHeight(std::max(0, r.height() + dh));
        else if (bottom)
            r.translate(0, dh);
        e.widget->setGeometry(r);
    }
}
