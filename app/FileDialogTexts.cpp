#include "app/FileDialogTexts.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

QVariant FileDialogTexts::data(const QModelIndex& index, int role) const
{
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || !index.isValid())
        return QIdentityProxyModel::data(index, role);
    const QModelIndex source = mapToSource(index);
    const QFileInfo info = files->fileInfo(source);
    switch (index.column()) {
    case Size:
        if (info.isFile())
            return QLocale().formattedDataSize(info.size());
        break;
    case Type:
        // A drive or the root keeps Qt's own word; a folder is named here.
        if (info.isDir() && !info.isRoot())
            return tr("Папка");
        break;
    case Changed: {
        const QDateTime changed = files->lastModified(source);
        if (changed.isValid())
            return QLocale().toString(changed, QLocale::ShortFormat);
        break;
    }
    default: break;
    }
    return QIdentityProxyModel::data(index, role);
}

void UseWindowLanguage(QFileDialog& dialog)
{
    // Without widgets (a native dialog) the dialog ignores a proxy: nothing to do then.
    auto* texts = new FileDialogTexts(&dialog);
    dialog.setProxyModel(texts);
    if (dialog.proxyModel() != texts)
        delete texts;
}
