/*
 * Reads and writes one settings value, the folder last chosen, and falls back to standard folders
 * when it cannot be used.
 */
#include "app/DialogFolder.h"

#include "settings/SettingsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kSection = QStringLiteral("Files");
const QString kKey = QStringLiteral("Folder");
}  // namespace

QString DialogStartFolder(const QString& settingsPath)
{
    const QString kept = SettingsStore(settingsPath).ReadString(kSection, kKey, QString());
    // isDir is also false for a path that no longer exists, such as one on a removed drive.
    if (!kept.isEmpty() && QFileInfo(kept).isDir())
        return kept;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

bool RememberDialogFolder(const QString& settingsPath, const QString& chosenFile)
{
    // Converted before the comparison, because the stored value has native separators too; an
    // unchanged folder then needs no write and counts as success.
    const QString folder = QDir::toNativeSeparators(QFileInfo(chosenFile).absolutePath());
    SettingsStore settings(settingsPath);
    if (settings.ReadString(kSection, kKey, QString()) == folder)
        return true;
    return settings.WriteString(kSection, kKey, folder);
}
