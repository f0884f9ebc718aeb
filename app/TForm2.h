#pragma once
// The About dialog.
#include <QDialog>

class QLabel;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QLabel* Label1;        // the maker's name
    QLabel* Label2;        // program name and version
    QPushButton* Button1;  // "Закрыть"

    // The width the caption needs in a title bar: its text in a bold title font, with
    // room for the window's icon and buttons beside it.
    static int TitleBarWidth(const QString& caption);

public Q_SLOTS:
    void Button1Click();
};

extern TForm2* Form2;
