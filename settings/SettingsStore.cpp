#include "settings/SettingsStore.h"

#include "settings/IniDocument.h"
#include "settings/IniEncoding.h"
#include "settings/IniInteger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

// The file's lines: empty when the file is missing; nothing when it is there but
// cannot be read, for then a write would replace it with our one key.
std::optional<QStringList> ReadExistingLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.exists() ? std::nullopt : std::optional<QStringList>(QStringList());
    return ini::SplitLines(ini::DecodeFileBytes(file.readAll()));
}

// For readers a file that cannot be read is a missing one: every read gives its default.
QStringList ReadLines(const QString& path) { return ReadExistingLines(path).value_or(QStringList()); }

QString WriteError(const QString& path)
{
    return QStringLiteral("Unable to write to %1").arg(QFileInfo(path).absoluteFilePath());
}

bool WriteLines(const QString& path, const QStringList& lines, QString* error)
{
    const QFileInfo info(path);
    // The per-user folder may not exist yet on the first write.
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    // Unbuffered, so that write() reports a short write (disk full, a file size limit):
    // through the buffer the shortfall goes unnoticed and commit() would put a
    // truncated file in place of the old one.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok) {
        const QByteArray bytes = ini::EncodeFileText(ini::JoinLines(lines));
        ok = file.write(bytes) == bytes.size();
        // commit() renames the temporary file over the old one; until then the old
        // file is untouched, and without it the temporary file is dropped.
        ok = ok && file.commit();
    }
    if (!ok && error)
        *error = WriteError(path);
    return ok;
}

}  // namespace

SettingsStore::SettingsStore(QString path) : path_(std::move(path)) {}

QString SettingsStore::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    return ini::FindValue(ReadLines(path_), section, key).value_or(defaultValue);
}

int SettingsStore::ReadInteger(const QString& section, const QString& key, int defaultValue) const
{
    const auto text = ini::FindValue(ReadLines(path_), section, key);
    if (!text)
        return defaultValue;
    return ini::ParseInteger(*text).value_or(defaultValue);
}

QStringList SettingsStore::ReadSection(const QString& section) const
{
    return ini::KeyNames(ReadLines(path_), section);
}

bool SettingsStore::WriteString(const QString& section, const QString& key, const QString& value, QString* error)
{
    const auto old = ReadExistingLines(path_);
    if (!old) {
        if (error)
            *error = WriteError(path_);
        return false;
    }
    return WriteLines(path_, ini::WithValue(*old, section, key, value), error);
}

bool SettingsStore::EraseSection(const QString& section, QString* error)
{
    const auto old = ReadExistingLines(path_);
    if (!old) {
        if (error)
            *error = WriteError(path_);
        return false;
    }
    const auto lines = ini::WithoutSection(*old, section);
    if (!lines)
        return true;  // nothing to erase, nothing to write
    return WriteLines(path_, *lines, error);
}

bool IsInstalledProgramDir(const QString& exeDir)
{
    const QString dir = QDir::cleanPath(exeDir);
    static const char* const kSystemRoots[] = {"/usr", "/opt", "/bin", "/sbin"};
    for (const char* root : kSystemRoots) {
        const QString r = QLatin1String(root);
        if (dir == r || dir.startsWith(r + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString SettingsFileLocation(const QString& exeDir, const QString& userConfigDir)
{
    const QString besideExe = exeDir + QStringLiteral("/settings.ini");
    // A packaged program is never written beside: root could write /usr/bin, and a
    // settings.ini there would be shared by every user and owned by the package's folder.
    if (!IsInstalledProgramDir(exeDir) && (QFileInfo::exists(besideExe) || QFileInfo(exeDir).isWritable()))
        return besideExe;
    return userConfigDir + QStringLiteral("/GasArchive/settings.ini");
}

QString SettingsFilePath()
{
    const QByteArray env = qgetenv("GASARCHIVE_SETTINGS");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    // GenericConfigLocation, not AppConfigLocation: the window and gasarchive-cli have
    // different application names but must share one file.
    return SettingsFileLocation(QCoreApplication::applicationDirPath(),
                                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
