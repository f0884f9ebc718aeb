#include "FuzzCheck.h"
#include "FuzzTargets.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>
#include <utility>

namespace fuzz {
namespace {

// The sections and keys the program itself reads and writes.
const std::pair<const char*, const char*> kSlots[] = {
    {"Port", "Addr"},
    {"Port", "BaudRate"},
    {"type", "type"},
    {"COM-ports", "COM3"},
};
const char* const kSections[] = {"Port", "type", "COM-ports"};

using Snapshot = std::map<std::pair<QString, QString>, QString>;

// Every value the known sections hold, keyed by lower-case section and key (the file's
// names compare without regard to case; the first of duplicate keys is the one read).
Snapshot Take(const SettingsStore& store)
{
    Snapshot values;
    for (const char* section : kSections) {
        const QString s = QString::fromLatin1(section);
        for (const QString& key : store.ReadSection(s)) {
            const auto id = std::make_pair(s.toLower(), key.toLower());
            if (!values.count(id))
                values[id] = store.ReadString(s, key, QStringLiteral("\x01missing"));
        }
    }
    return values;
}

// What a read gives back for a written value: one line, blanks at the ends dropped.
QString AsRead(QString value)
{
    value.replace(QLatin1String("\r\n"), QLatin1String(" "));
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value.trimmed();
}

QString FilePath()
{
    // A memory file system when there is one: every input is one write and one rename,
    // and on a disk that is the whole cost. Removed at exit.
    static QTemporaryDir dir(
        (QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath())
        + QStringLiteral("/ga-fuzz-XXXXXX"));
    return dir.filePath(QStringLiteral("settings.ini"));
}

}  // namespace

// Input: one selector byte, one value length byte, the value (UTF-8), then the file.
int SettingsOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const uint8_t selector = data[0];
    const size_t valueLength = std::min<size_t>(data[1], size - 2);
    const QString value = QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(valueLength));
    const QByteArray fileBytes(reinterpret_cast<const char*>(data + 2 + valueLength),
                               qsizetype(size - 2 - valueLength));

    const QString path = FilePath();
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "temporary settings file");
        file.write(fileBytes);
    }
    SettingsStore store(path);
    const auto& slot = kSlots[selector % std::size(kSlots)];
    const QString section = QString::fromLatin1(slot.first);
    const QString key = QString::fromLatin1(slot.second);

    // Reads of any file give a value or the default, never anything else.
    (void)store.ReadInteger(section, key, 9600);
    const Snapshot before = Take(store);

    QString error;
    if (selector & 0x80) {
        FUZZ_CHECK(store.EraseSection(section, &error), "erase in a writable folder");
        FUZZ_CHECK(store.ReadSection(section).isEmpty(), "an erased section has no keys");
        for (const auto& [id, old] : Take(store)) {
            FUZZ_CHECK(id.first != section.toLower(), "no key left in the erased section");
            FUZZ_CHECK(before.count(id) && before.at(id) == old, "other sections keep their values");
        }
        return 0;
    }

    FUZZ_CHECK(store.WriteString(section, key, value, &error), "write in a writable folder");
    FUZZ_CHECK(store.ReadString(section, key, QStringLiteral("\x01missing")) == AsRead(value),
               "the written value reads back");
    const Snapshot after = Take(store);
    for (const auto& [id, old] : before) {
        if (id == std::make_pair(section.toLower(), key.toLower()))
            continue;
        FUZZ_CHECK(after.count(id) && after.at(id) == old, "every other value stays as it was");
    }
    return 0;
}

}  // namespace fuzz
