#pragma once
// Starts gasarchive-sim for a test and ends it with the test.
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

class SimProcess {
public:
    // Writes image to a file in dir and starts the simulator on it, reachable at Link().
    bool Start(const QTemporaryDir& dir, const QByteArray& image, const QStringList& extra = {})
    {
        const QString archive = dir.filePath(QStringLiteral("archive.bin"));
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
            return false;
        file.close();
        link_ = dir.filePath(QStringLiteral("tty-sim"));
        const QString program = qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-sim");
        process_.start(program, QStringList{"--archive", archive, "--link", link_} + extra);
        if (!process_.waitForStarted(5000))
            return false;
        return !NextPath().isEmpty();
    }

    // The next device path the simulator prints (its first, or the one after a hangup).
    QString NextPath(int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine() && clock.elapsed() < timeoutMs)
            process_.waitForReadyRead(50);
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }

    const QString& Link() const { return link_; }
    bool Running() const { return process_.state() == QProcess::Running; }

    ~SimProcess()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(3000))
            process_.kill();
        process_.waitForFinished(3000);
    }

private:
    QProcess process_;
    QString link_;
};
