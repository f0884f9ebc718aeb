// endurance_writer: writes one of two versions of a file over the same target, again and
// again, so that a test can kill it at a random moment and look at what is left.
//
//   endurance_writer tx1|xlsx|settings TARGET loop      alternate A, B, A, ... until killed
//   endurance_writer tx1|xlsx|settings TARGET A|B       write that version once
//
// Tables go through WriteTableFile, settings through SettingsStore::WriteString on a
// settings.ini already holding many keys (the test writes it first). Prints "writing"
// once the loop has begun.
#include "settings/SettingsStore.h"
#include "tablefile/TableFile.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Large enough that a write takes a while, so a kill often lands inside one.
TableRows Table(char version, int rows)
{
    TableRows table;
    table.reserve(size_t(rows) + 1);
    table.push_back({QStringLiteral("Дата"), QStringLiteral("Концентрация"), QStringLiteral("Компонент")});
    for (int i = 0; i < rows; ++i) {
        table.push_back({QStringLiteral("%1.01.2014 10:%2:00")
                             .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                             .arg(i % 60, 2, 10, QLatin1Char('0')),
                         QStringLiteral("%1,%2 (Порог 1)").arg(i % 6553).arg(version == 'A' ? 1 : 2),
                         version == 'A' ? QStringLiteral("этанол") : QStringLiteral("толуол")});
    }
    return table;
}

bool WriteVersion(const QString& mode, const QString& target, char version)
{
    QString error;
    bool ok;
    if (mode == QLatin1String("settings")) {
        SettingsStore store(target);
        ok = store.WriteString(QStringLiteral("Port"), QStringLiteral("Addr"),
                               version == 'A' ? QStringLiteral("/dev/ttyUSB0") : QStringLiteral("COM3"), &error);
    } else {
        static const TableRows a = Table('A', mode == QLatin1String("xlsx") ? 20000 : 100000);
        static const TableRows b = Table('B', mode == QLatin1String("xlsx") ? 20000 : 100000);
        ok = WriteTableFileAs(target, mode == QLatin1String("xlsx") ? TableFileKind::Xlsx : TableFileKind::Tx1,
                              version == 'A' ? a : b, &error);
    }
    if (!ok)
        std::fprintf(stderr, "endurance_writer: %s\n", qPrintable(error));
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4)
        return 2;
    const QString mode = args[1], target = args[2], what = args[3];
    if (what == QLatin1String("A") || what == QLatin1String("B"))
        return WriteVersion(mode, target, what[0].toLatin1()) ? 0 : 1;
    if (what != QLatin1String("loop"))
        return 2;
    bool announced = false;
    for (char version = 'A';; version = version == 'A' ? 'B' : 'A') {
        if (!announced) {
            std::puts("writing");
            std::fflush(stdout);
            announced = true;
        }
        if (!WriteVersion(mode, target, version))
            return 1;
    }
}
