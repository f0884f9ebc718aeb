#pragma once
// gasarchive-sim as a child of the test: started on an archive file with one fault,
// reachable through a fixed link name that survives its hang-up fault.
#include <QProcess>
#include <QString>
#include <QStringList>

class SimProcess {
public:
    ~SimProcess() { Stop(); }

    // Starts the simulator and waits for its first device path; false (with the reason
    // in *error) when it does not come up.
    bool Start(const QString& archive, const QString& link, const QString& fault, QString* error)
    {
        QStringList args{QStringLiteral("--archive"), archive, QStringLiteral("--link"), link};
        if (!fault.isEmpty())
            args << QStringLiteral("--fault") << fault;
        process_.start(qEnvironmentVariable("GA_BIN_DIR") + QStringLiteral("/gasarchive-sim"), args);
        if (!process_.waitForStarted(10000)) {
            *error = process_.errorString();
            return false;
        }
        if (NextPath(10000).isEmpty()) {
            *error = QStringLiteral("no device path from the simulator: ") +
                     QString::fromLocal8Bit(process_.readAllStandardError());
            return false;
        }
        return true;
    }

    // The next device path the simulator prints (a fresh one after a hang-up), or empty.
    QString NextPath(int timeoutMs)
    {
        while (!process_.canReadLine()) {
            if (process_.state() != QProcess::Running || !process_.waitForReadyRead(timeoutMs))
                return {};
        }
        return QString::fromLocal8Bit(process_.readLine()).trimmed();
    }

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
};
