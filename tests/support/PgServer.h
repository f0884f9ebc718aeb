#pragma once
// A throwaway PostgreSQL server for a test: a cluster made by initdb in a temporary
// folder, started by pg_ctl on a free local port (and a socket in that folder),
// stopped and removed with the object. PostgreSQL refuses to run as root, and the tests
// run as root in CI: then the server runs as the unprivileged "postgres" user that
// Debian's package creates, and owns the folder.
//
// Log-ins: the superuser "gasarchive" with the password Password() over TCP
// (scram-sha-256), without one over the socket.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <csignal>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class PgServer {
public:
    PgServer() = default;
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;
    ~PgServer() { Stop(); }

    static QString User() { return QStringLiteral("gasarchive"); }
    static QString Password() { return QStringLiteral("s3cr:et@pw"); }

    // initdb and start; false with *error when PostgreSQL is missing or does not come up.
    bool Start(QString* error)
    {
        bin_ = BinFolder();
        if (bin_.isEmpty())
            return Fail(error, QStringLiteral("no PostgreSQL server (Debian package postgresql: initdb, pg_ctl)"));
        dir_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ga-pg-XXXXXX"));
        if (!dir_->isValid())
            return Fail(error, QStringLiteral("no temporary folder"));
        QFile pw(dir_->filePath(QStringLiteral("pw")));
        if (!pw.open(QIODevice::WriteOnly) || pw.write(Password().toUtf8() + '\n') <= 0)
            return Fail(error, QStringLiteral("cannot write the password file"));
        pw.close();
        if (::geteuid() == 0) {
            QProcess chown;
            chown.start(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres:"), dir_->path()});
            if (!chown.waitForFinished(10000) || chown.exitCode() != 0)
                return Fail(error,
                            QStringLiteral("cannot give the folder to the postgres user: ")
                                + QString::fromLocal8Bit(chown.readAllStandardError()));
        }
        QString out;
        if (!Run(QStringLiteral("initdb"),
                 {QStringLiteral("-D"), DataDir(), QStringLiteral("-U"), User(), QStringLiteral("--pwfile"),
                  pw.fileName(), QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                  QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C"),
                  QStringLiteral("--no-sync")},
                 &out, 60000))
            return Fail(error, QStringLiteral("initdb failed: ") + out);
        port_ = FreePort();
        if (!Resume(error))
            return false;
        StartWatchdog();
        return true;
    }

    // Starts the stopped server again, on the same port.
    bool Resume(QString* error)
    {
        QString out;
        const QString options = QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                               "-c synchronous_commit=off -c full_page_writes=off")
                                    .arg(port_)
                                    .arg(dir_->path());
        if (!Run(QStringLiteral("pg_ctl"),
                 {QStringLiteral("-D"), DataDir(), QStringLiteral("-l"), dir_->filePath(QStringLiteral("log")),
                  QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"), QStringLiteral("-o"), options,
                  QStringLiteral("start")},
                 &out, 90000)) {
            QFile log(dir_->filePath(QStringLiteral("log")));
            log.open(QIODevice::ReadOnly);
            return Fail(error, QStringLiteral("pg_ctl start failed: ") + out + QString::fromLocal8Bit(log.readAll()));
        }
        running_ = true;
        return true;
    }

    // Stops the server at once, as a crash or a pulled cable would (no goodbye to clients).
    void Halt()
    {
        if (!running_)
            return;
        QString out;
        Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), DataDir(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w"),
             QStringLiteral("stop")},
            &out, 60000);
        running_ = false;
    }

    void Stop()
    {
        if (watchdog_ > 0) {
            ::kill(pid_t(watchdog_), SIGKILL);
            watchdog_ = 0;
        }
        Halt();
        dir_.reset();
    }

    int Port() const { return port_; }
    QString SocketDir() const { return dir_ ? dir_->path() : QString(); }

    // The address of a database for the history, with or without the password.
    QString Url(const QString& database, bool withPassword = true) const
    {
        // Joined, not arg()-ed: the encoded password holds "%3A" and "%40".
        const QString password =
            withPassword ? QStringLiteral(":") + QString::fromLatin1(QUrl::toPercentEncoding(Password())) : QString();
        return QStringLiteral("postgresql://") + User() + password + QStringLiteral("@127.0.0.1:")
            + QString::number(port_) + QLatin1Char('/') + database;
    }

    // psql, the independent reader: runs sql in database, rows as "a|b" lines.
    bool Psql(const QString& database, const QString& sql, QString* output, int timeoutMs = 60000) const
    {
        QProcess psql;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), Password());
        psql.setProcessEnvironment(env);
        psql.start(bin_ + QStringLiteral("/psql"),
                   {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                    QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                    QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-U"),
                    User(), QStringLiteral("-d"), database, QStringLiteral("-c"), sql});
        const bool done = psql.waitForFinished(timeoutMs);
        *output = QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
        if (!done || psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) {
            *output += QString::fromUtf8(psql.readAllStandardError());
            if (psql.state() != QProcess::NotRunning) {
                psql.kill();
                psql.waitForFinished(5000);
            }
            return false;
        }
        return true;
    }

    bool CreateDatabase(const QString& name, QString* error) const
    {
        return Psql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1").arg(name), error);
    }

    QString BinDir() const { return bin_; }

private:
    static bool Fail(QString* error, const QString& why)
    {
        if (error)
            *error = why;
        return false;
    }

    QString DataDir() const { return dir_->filePath(QStringLiteral("data")); }

    // A test killed by its timeout or a crash never reaches Stop(): a process of its own
    // stops the server and removes the folder once the test is gone.
    void StartWatchdog()
    {
        const QString stop = (::geteuid() == 0 ? QStringLiteral("runuser -u postgres -- ") : QString())
            + QStringLiteral("\"$2/pg_ctl\" -D \"$3/data\" -m immediate stop");
        QProcess::startDetached(
            QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"),
             QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; %1 >/dev/null 2>&1; rm -rf \"$3\"")
                 .arg(stop),
             QStringLiteral("pg-watchdog"), QString::number(::getpid()), bin_, dir_->path()},
            QString(), &watchdog_);
    }

    // The newest installed server's programs (/usr/lib/postgresql/<version>/bin).
    static QString BinFolder()
    {
        QDir root(QStringLiteral("/usr/lib/postgresql"));
        QStringList versions = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versions.begin(), versions.end(),
                  [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : versions) {
            const QString bin = root.filePath(v + QStringLiteral("/bin"));
            if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
                return bin;
        }
        return {};
    }

    // A port the system had free a moment ago.
    static int FreePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        int port = 0;
        if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
            && ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
            port = ntohs(address.sin_port);
        if (fd >= 0)
            ::close(fd);
        return port;
    }

    // Runs a server program, as the postgres user when we are root.
    bool Run(const QString& program, const QStringList& args, QString* output, int timeoutMs) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(dir_->path());
        const QString path = bin_ + QLatin1Char('/') + program;
        if (::geteuid() == 0)
            process.start(QStringLiteral("runuser"),
                          QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), path}
                              + args);
        else
            process.start(path, args);
        const bool done = process.waitForFinished(timeoutMs);
        *output = QString::fromLocal8Bit(process.readAll());
        if (!done) {
            process.kill();
            process.waitForFinished(5000);
            return false;
        }
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    QString bin_;
    std::unique_ptr<QTemporaryDir> dir_;
    int port_ = 0;
    bool running_ = false;
    qint64 watchdog_ = 0;
};
