#include "app/TForm2.h"

#include "common/view/GuardedApplication.h"

#include <QLabel>
#include <QPushButton>

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Сервисное програмное обеспечение"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    setFixedSize(343, 95);

    Label1 = new QLabel(QStringLiteral("VAVA КНО \"ЛЕВАНТИС\""), this);
    Label1->move(96, 8);
    Label1->adjustSize();
    Label2 = new QLabel(tr("Сервисное программное обеспечение. Версия 1.0"), this);
    Label2->move(48, 27);
    Label2->adjustSize();
    Button1 = new QPushButton(tr("Закрыть"), this);
    Button1->setGeometry(128, 60, 75, 25);
    connect(Button1, &QPushButton::clicked, this, Guarded(this, &TForm2::Button1Click));
}

void TForm2::Button1Click() { close(); }
