#include "app/TForm2.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TForm2* Form2 = nullptr;

namespace {
// The design's client area; it grows when the caption or the texts need more.
constexpr QSize kDesignSize(343, 95);
// A title bar's icon, its three buttons and the space around them.
constexpr int kTitleBarFurniture = 160;
}  // namespace

int TForm2::TitleBarWidth(const QString& caption)
{
    // Title bars commonly use the desktop's font, bold and a little larger.
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.25);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarFurniture;
}

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Сервисное програмное обеспечение"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));

    Label1 = new QLabel(QStringLiteral("VAVA КНО \"ЛЕВАНТИС\""), this);
    // The program's own name and version, so that a report of a fault can say which.
    Label2 = new QLabel(tr("%1 — сервисное программное обеспечение. Версия %2")
                            .arg(QStringLiteral("GasArchive"), QStringLiteral(GA_VERSION)),
                        this);
    Button1 = new QPushButton(tr("Закрыть"), this);
    Button1->setFixedSize(75, 25);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 10);
    layout->setSpacing(6);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addWidget(Label2, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);

    // A fixed size that holds the whole caption in the title bar and every text.
    const QSize hint = layout->totalSizeHint();
    setFixedSize(std::max({kDesignSize.width(), hint.width(), TitleBarWidth(windowTitle())}),
                 std::max(kDesignSize.height(), hint.height()));
}

void TForm2::Button1Click() { close(); }
