#pragma once
// gasarchive-sim as a child of a test: started with the test's arguments, its device
// path read from its first line of output, ended with the test.
#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SimProcess {
public:
    SimProcess() = default;
    // Starts at once; Path() is empty when the simulator did not come up.
    explicit SimProcess(const QStringList& args) { StartWith(args); }
    SimProcess(const SimProcess&) = delete;
    SimProcess& operator=(const SimProcess&) = delete;
    ~SimProcess() { Stop(); }

    // Starts the simulator with args and waits for its first device path; false (with
    // the reason in *error) when it does not come up.
    bool StartWith(const QStringList& args, QString* error = nullptr)
    {
        process_.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-sim"), args);
        if (!process_.waitForStarted(10000)) {
            if (error)
                *error = process_.errorString();
            return false;
        }
        path_ = NextPath(10000);
        if (path_.isEmpty() && error)
            *error = QStringLiteral("no device path from the simulator: ")
                + QString::fromLocal8Bit(process_.readAllStandardError());
        return !path_.isEmpty();
    }

    // Writes image into dir and starts the simulator on it, reachable at Link() (a name
    // that survives the hang-up fault) as well as at Path().
    bool Start(const QTemporaryDir& dir, const QByteArray& image, const QStringList& extra = {})
    {
        const QString archive = dir.filePath(QStringLiteral("archive.bin"));
        QFile file(archive);
        if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
            return false;
        file.close();
        link_ = dir.filePath(QStringLiteral("tty-sim"));
        return StartWith(QStringList{QStringLiteral("--archive"), archive, QStringLiteral("--link"), link_} + extra);
    }

    // The next device path the simulator prints (a fresh one after a hang-up), or empty.
    QString NextPath(int timeoutMs = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!process_.canReadLine()) {
            if (process_.state() != QProcess::Running || clock.elapsed() >= timeoutMs)
                return {};
            process_.waitForReadyRead(50);
        }
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }

    const QString& Path() const { return path_; }
    const QString& Link() const { return link_; }
    bool Running() const { return process_.state() == QProcess::Running; }

    void Stop()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

private:
    QProcess process_;
    QString path_;
    QString link_;
};
