#pragma once
// The rectangle drawn while the operator drags out a zoom: a black frame 2 px
// wide, see-through inside. The stock QRubberBand follows the desktop style and
// cannot be given a fixed pen, hence this small widget.
#include <QWidget>

class ZoomBand : public QWidget {
    Q_OBJECT
public:
    explicit ZoomBand(QWidget* parent);
    static constexpr int kPenWidth = 2;

protected:
    void paintEvent(QPaintEvent* event) override;
};
