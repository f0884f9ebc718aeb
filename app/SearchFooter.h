#pragma once
// The search bar along the bottom of the results table: a text field, find next,
// find previous, highlight all, match case, and a close button. Its texts are English.
#include <QWidget>

class QCheckBox;
class QLabel;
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
    // Shows or hides the sign that the last search found nothing.
    void ShowNotFound(bool notFound);
    // Hides the footer: the highlights go with it.
    void Close();
    // The table was replaced: what was highlighted is gone, the footer stays.
    void ClearHighlight();

    QLineEdit* edit;
    QPushButton* findNext;
    QPushButton* findPrevious;
    QCheckBox* highlight;
    QCheckBox* matchCase;
    QToolButton* closeButton;
    QLabel* notFound;  // "Not found", shown after a search that found nothing

Q_SIGNALS:
    void FindRequested(bool forward);
    void HighlightChanged();
};
