#include "history/HistoryLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

QString HistoryLocation::Display() const
{
    if (kind == Kind::Sqlite)
        return path;
    QString text = QStringLiteral("postgresql://");
    if (!user.isEmpty() || !password.isEmpty()) {
        text += user;
        if (!password.isEmpty())
            text += QStringLiteral(":***");
        text += QLatin1Char('@');
    }
    text += host.contains(QLatin1Char('/')) ? QString::fromLatin1(QUrl::toPercentEncoding(host)) : host;
    text += QStringLiteral(":%1/%2").arg(port).arg(database);
    return text;
}

QString DefaultHistoryPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/GasArchive/history.sqlite");
}

namespace {

// libpq reads its connection string itself: a value that could end one keyword and
// begin another is refused rather than quoted.
bool PlainOptionValue(const QString& value)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    return plain.match(value).hasMatch();
}

std::optional<HistoryLocation> ParsePostgres(const QString& address, QString* error)
{
    const QUrl url(address, QUrl::StrictMode);
    // The address may hold a password: messages name it only without one.
    auto fail = [&](const QString& why) {
        QUrl shown = url;
        if (!shown.password().isEmpty())
            shown.setPassword(QStringLiteral("***"));
        *error = QCoreApplication::translate("HistoryLocation", "неверный адрес базы истории «%1»: %2")
                     .arg(url.isValid() ? shown.toDisplayString() : QStringLiteral("postgresql://…"), why);
        return std::nullopt;
    };
    if (!url.isValid())
        return fail(QCoreApplication::translate("HistoryLocation",
                                                "ожидается postgresql://ПОЛЬЗОВАТЕЛЬ[:ПАРОЛЬ]@ХОСТ[:ПОРТ]/БАЗА"));
    HistoryLocation location;
    location.kind = HistoryLocation::Kind::Postgres;
    location.user = url.userName(QUrl::FullyDecoded);
    location.password = url.password(QUrl::FullyDecoded);
    location.host = url.host(QUrl::FullyDecoded);
    location.port = url.port(5432);
    location.database = url.path(QUrl::FullyDecoded).mid(1);
    if (location.database.isEmpty() || location.database.contains(QLatin1Char('/')))
        return fail(QCoreApplication::translate("HistoryLocation", "не указано имя базы"));
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host") && value.startsWith(QLatin1Char('/'))) {
            location.host = value;
        } else if (key == QLatin1String("sslmode") && PlainOptionValue(value)) {
            location.sslMode = value;
        } else {
            return fail(QCoreApplication::translate(
                            "HistoryLocation", "параметр «%1» не поддерживается (можно host=/папка/сокета и sslmode=…)")
                            .arg(key));
        }
    }
    return location;
}

}  // namespace

std::optional<HistoryLocation> ParseHistoryLocation(const QString& address, QString* error, const QString& baseFolder)
{
    const QString text = address.trimmed();
    if (text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive))
        return ParsePostgres(text, error);

    QString path = text;
    if (path.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive))
        path = path.mid(7);
    if (path.isEmpty()) {
        *error = QCoreApplication::translate("HistoryLocation", "не указан файл истории");
        return std::nullopt;
    }
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    HistoryLocation location;
    location.kind = HistoryLocation::Kind::Sqlite;
    location.path =
        QDir::cleanPath(QDir(baseFolder.isEmpty() ? QDir::currentPath() : baseFolder).absoluteFilePath(path));
    return location;
}
