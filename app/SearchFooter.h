#pragma once
// The search bar along the bottom of the results table: a text field, find next,
// find previous, highlight all, match case, and a close button. Its texts are English.
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

class SearchFooter : public QWidget {
    Q_OBJECT
public:
    explicit SearchFooter(QWidget* parent = nullptr);

    QString Text() const;
    bool MatchCase() const;
    bool HighlightOn() const;

    QLineEdit* edit;
    QPushButton* findNext;
    QPushButton* findPrevious;
    QCheckBox* highlight;
    QCheckBox* matchCase;
    QToolButton* closeButton;

Q_SIGNALS:
    void FindRequested(bool forward);
    void HighlightChanged();
};
