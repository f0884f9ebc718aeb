#include "settings/SettingsStore.h"
// Placeholder: the real store replaces this file.
#include <QCoreApplication>
SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {}
QString SettingsStore::ReadString(const QString&, const QString&, const QString& d) const { return d; }
int SettingsStore::ReadInteger(const QString&, const QString&, int d) const { return d; }
QStringList SettingsStore::ReadSection(const QString&) const { return {}; }
bool SettingsStore::WriteString(const QString&, const QString&, const QString&, QString*) { return true; }
bool SettingsStore::EraseSection(const QString&, QString*) { return true; }
QString SettingsFilePath()
{
    const QByteArray env = qgetenv("GASARCHIVE_SETTINGS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/settings.ini");
}
