#pragma once
// settings.ini: a small INI file opened at every use and never cached.
//
// Section and key names compare without regard to case; a value is the text after the
// first '=', trimmed; an empty value reads as empty, only a missing key gives the
// default. Files are windows-1251 without a byte-order mark. Writes go to a temporary
// file renamed over the old one, so a refused or interrupted write leaves it whole.
#include <QString>
#include <QStringList>

class SettingsStore {
public:
    explicit SettingsStore(QString path);

    const QString& Path() const { return path_; }

    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x", "0X", "$", "x" or "X"; leading spaces and a sign
    // allowed. Anything else, an empty value or a missing key gives defaultValue.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // The key names of a section in file order (empty when the section is missing).
    QStringList ReadSection(const QString& section) const;

    // Writes fail with "Unable to write to <full path>" in *error.
    [[nodiscard]] bool WriteString(const QString& section, const QString& key, const QString& value,
                                   QString* error = nullptr);
    [[nodiscard]] bool EraseSection(const QString& section, QString* error = nullptr);

private:
    QString path_;
};

// Where settings.ini lives: beside the executable (a build folder, a copy unpacked in
// the user's home); where that folder is not writable and holds no settings.ini, or the
// program is an installed one, the per-user configuration folder
// (~/.config/GasArchive/settings.ini). GASARCHIVE_SETTINGS, when set, names the file
// instead (demos and tests use it to keep the user's own settings untouched).
QString SettingsFilePath();

// The rule above for a program in exeDir, with userConfigDir the user's configuration
// folder (~/.config).
QString SettingsFileLocation(const QString& exeDir, const QString& userConfigDir);

// A program under /usr, /opt, /bin or /sbin was put there by a package or an
// administrator: it writes nothing into its own folder, even when run as root.
bool IsInstalledProgramDir(const QString& exeDir);
