#pragma once
// Another program with a port open: this very test executable, run again as a child with
// GA_HOLD_PORT=<device>, opens the device and holds it until its standard input closes.
// GA_HOLD_WITH=serial opens it through QSerialPort (its lock file and exclusive mode, as
// a terminal program would); otherwise a plain open(2), as a program that only listens.
//
// A test's main() first asks IsHoldPortRun() and then returns HoldPortMain().
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QString>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

inline bool IsHoldPortRun() { return qEnvironmentVariableIsSet("GA_HOLD_PORT"); }

inline int HoldPortMain(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString device = qEnvironmentVariable("GA_HOLD_PORT");
    QSerialPort port;
    int fd = -1;
    if (qEnvironmentVariable("GA_HOLD_WITH") == QLatin1String("serial")) {
        port.setPortName(device);
        if (!port.open(QIODevice::ReadWrite)) {
            std::printf("failed: %s\n", qPrintable(port.errorString()));
            return 1;
        }
    } else if ((fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY)) < 0) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) {
    }
    if (fd >= 0)
        ::close(fd);
    return 0;
}

// The child holding device while this object lives.
class HeldPort {
public:
    HeldPort(const QString& device, const QString& how = QStringLiteral("serial"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("GA_HOLD_PORT"), device);
        env.insert(QStringLiteral("GA_HOLD_WITH"), how);
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {});
        if (process_.waitForStarted() && process_.waitForReadyRead(10000))
            reply_ = process_.readLine().trimmed();
    }
    ~HeldPort()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(5000))
            process_.kill();
        process_.waitForFinished(5000);
    }
    HeldPort(const HeldPort&) = delete;
    HeldPort& operator=(const HeldPort&) = delete;

    bool Holding() const { return reply_ == "held"; }
    const QByteArray& Reply() const { return reply_; }
    qint64 Pid() const { return process_.processId(); }

private:
    QProcess process_;
    QByteArray reply_;
};
