#pragma once
// Running gasarchive-cli as a process, and writing its inputs with writers of the
// test's own: .tx1 in windows-1251 with every cell quoted, CSV in UTF-8 with a mark,
// archive records byte by byte from the record layout.
#include "common/TableRow.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringEncoder>

struct CliResult {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

inline CliResult RunCli(const QStringList& args,
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-cli"), args);
    CliResult result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

inline QString Quoted(QString cell) { return u'"' + cell.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

inline QByteArray Tx1Bytes(const TableRows& rows)
{
    QString text;
    for (const TableRow& row : rows)
        text += Quoted(row[0]) + u',' + Quoted(row[1]) + u',' + Quoted(row[2]) + QStringLiteral("\r\n");
    QStringEncoder encoder("windows-1251");
    return encoder(text);
}

inline QByteArray CsvBytes(const TableRows& rows)
{
    QString text;
    for (const TableRow& row : rows)
        text += Quoted(row[0]) + u',' + Quoted(row[1]) + u',' + Quoted(row[2]) + QStringLiteral("\r\n");
    return "\xEF\xBB\xBF" + text.toUtf8();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One 8-byte archive record: tenths of the concentration, flags (bit 0 threshold 1,
// bit 1 threshold 2, bit 2 failure), the substance code and the date-time fields.
inline QByteArray Record(int tenths, int flags, int code, int year, int month, int day, int hour, int minute,
                         int second)
{
    QByteArray r(8, '\0');
    r[0] = char(tenths & 0xFF);
    r[1] = char(tenths >> 8);
    r[2] = char(second | (code & 0x03) << 6);
    r[3] = char(minute | (code >> 2 & 0x03) << 6);
    r[4] = char(hour | (code >> 4 & 0x03) << 6);
    r[5] = char(day);
    r[6] = char((year - 2013) << 4 | month);
    r[7] = char(flags);
    return r;
}
