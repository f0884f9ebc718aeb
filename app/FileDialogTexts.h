#pragma once
// The list of Qt's own file dialog in the window's language. The dialog makes three of
// its texts itself: a folder's type ("Folder", which Qt's Russian catalogue lacks), and a
// file's size and time of change in the system's locale, which is English when no locale
// is set. A model in front of the dialog's list gives these in the window's language
// (Qt's default locale, which the language set-up chose); everything else passes through.
#include <QIdentityProxyModel>

class QFileDialog;

class FileDialogTexts : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // The columns of Qt's file list.
    enum Column { Name = 0, Size = 1, Type = 2, Changed = 3 };

    QVariant data(const QModelIndex& index, int role) const override;
};

// Puts the texts above in front of the dialog's list. A native dialog has no such list
// and speaks the desktop's language: it is left as it is.
void UseWindowLanguage(QFileDialog& dialog);
