/*
 * Builds the search bar and turns what is done in it into two signals, FindRequested and
 * HighlightChanged; searching and marking cells are left to whoever receives them. The receiver
 * reads the text and options back through Text(), MatchCase() and HighlightOn(), and reports the
 * result of a search with ShowNotFound(). The widgets hold all the state, so a hidden bar still
 * answers with its last text.
 */
#include "app/SearchFooter.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

SearchFooter::SearchFooter(QWidget* parent) : QWidget(parent)
{
    // A plain child widget paints no background of its own; without this, what lies beneath the
    // bar could show through.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(4);

    closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(QStringLiteral("Close"));
    closeButton->setAutoRaise(true);
    edit = new QLineEdit(this);
    findNext = new QPushButton(QStringLiteral("Find &next"), this);
    findNext->setToolTip(QStringLiteral("Find next occurrence"));
    findPrevious = new QPushButton(QStringLiteral("Find &previous"), this);
    findPrevious->setToolTip(QStringLiteral("Find previous occurrence"));
    highlight = new QCheckBox(QStringLiteral("Highlight"), this);
    highlight->setToolTip(QStringLiteral("Highlight occurrences"));
    matchCase = new QCheckBox(QStringLiteral("Match case"), this);
    notFound = new QLabel(QStringLiteral("Not found"), this);
    notFound->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold"));
    // Hidden explicitly, since a child that was not would appear together with the bar when it is
    // first shown.
    notFound->hide();

    layout->addWidget(closeButton);
    layout->addWidget(edit, 1);
    layout->addWidget(findNext);
    layout->addWidget(findPrevious);
    layout->addWidget(highlight);
    layout->addWidget(matchCase);
    layout->addWidget(notFound);

    connect(closeButton, &QToolButton::clicked, this, &SearchFooter::Close);
    connect(findNext, &QPushButton::clicked, this, [this] { Q_EMIT FindRequested(true); });
    connect(findPrevious, &QPushButton::clicked, this, [this] { Q_EMIT FindRequested(false); });
    connect(edit, &QLineEdit::returnPressed, this, [this] { Q_EMIT FindRequested(true); });
    connect(highlight, &QCheckBox::toggled, this, &SearchFooter::HighlightChanged);
    // Match case sends the signal even while Highlight is off, so a receiver has to ask
    // HighlightOn() as well.
    connect(matchCase, &QCheckBox::toggled, this, &SearchFooter::HighlightChanged);
    // A "Not found" speaks of the text searched last, so any edit takes it away. The highlight
    // follows the typing only while its box is ticked.
    connect(edit, &QLineEdit::textChanged, this, [this] {
        ShowNotFound(false);
        if (highlight->isChecked())
            Q_EMIT HighlightChanged();
    });
}

void SearchFooter::ShowNotFound(bool shown) { notFound->setVisible(shown); }

void SearchFooter::Close()
{
    hide();
    ClearHighlight();
}

void SearchFooter::ClearHighlight()
{
    // Unticking a ticked box emits HighlightChanged through toggled; if it was already off, no
    // signal goes out. The text and Match case stay as they were.
    highlight->setChecked(false);
    ShowNotFound(false);
}

QString SearchFooter::Text() const { return edit->text(); }
bool SearchFooter::MatchCase() const { return matchCase->isChecked(); }
bool SearchFooter::HighlightOn() const { return highlight->isChecked(); }
