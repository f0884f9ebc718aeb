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
    if (!schema.isEmpty())
        text += QStringLiteral("?schema=") + schema;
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

QString Refused(const QString& address, const QString& why)
{
    return QCoreApplication::translate("HistoryLocation", "неверный адрес базы истории «%1»: %2")
        .arg(MaskPasswords(address), why);
}

QString Expected()
{
    return QCoreApplication::translate(
        "HistoryLocation", "ожидается postgresql://ПОЛЬЗОВАТЕЛЬ@ХОСТ[:ПОРТ]/БАЗА, sqlite:ПУТЬ или путь к файлу");
}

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
    auto fail = [&](const QString& why) {
        *error = Refused(address, why);
        return std::nullopt;
    };
    if (!url.isValid() || !url.fragment().isEmpty())
        return fail(Expected());
    HistoryLocation location;
    location.kind = HistoryLocation::Kind::Postgres;
    location.user = url.userName(QUrl::FullyDecoded);
    location.password = url.password(QUrl::FullyDecoded);
    location.host = url.host(QUrl::FullyDecoded);
    location.port = url.port(5432);
    location.database = url.path(QUrl::FullyDecoded).mid(1);
    const QUrlQuery query(url);
    for (const auto& [key, value] : query.queryItems(QUrl::FullyDecoded)) {
        bool ok = true;
        if (key == QLatin1String("host")) {
            location.host = value;
        } else if (key == QLatin1String("port")) {
            location.port = value.toInt(&ok);
            ok = ok && location.port > 0 && location.port < 65536;
        } else if (key == QLatin1String("user")) {
            location.user = value;
        } else if (key == QLatin1String("password")) {
            location.password = value;
        } else if (key == QLatin1String("dbname")) {
            location.database = value;
        } else if (key == QLatin1String("sslmode")) {
            location.sslMode = value;
            ok = PlainOptionValue(value);
        } else if (key == QLatin1String("schema")) {
            location.schema = value;
            ok = PlainOptionValue(value);
        } else {
            return fail(QCoreApplication::translate("HistoryLocation",
                                                    "параметр «%1» не поддерживается (можно host, port, user, "
                                                    "password, dbname, sslmode и schema)")
                            .arg(key));
        }
        if (!ok)
            return fail(QCoreApplication::translate("HistoryLocation", "неверное значение параметра «%1»").arg(key));
    }
    if (location.database.isEmpty() || location.database.contains(QLatin1Char('/')))
        return fail(QCoreApplication::translate("HistoryLocation", "не указано имя базы"));
    return location;
}

}  // namespace

QString MaskPasswords(const QString& text)
{
    // The user information ("/USER:PASSWORD@", whatever the scheme and its slashes) runs to the
    // last "@" before any space: a password with a "@" of its own, not encoded, is
    // masked whole too.
    static const QRegularExpression userPart(QStringLiteral("(/[^:/@\\s]*:)[^\\s]*@"));
    static const QRegularExpression keyword(QStringLiteral("(password\\s*=\\s*)('(?:[^'\\\\]|\\\\.)*'?|[^&\\s]*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString masked = text;
    masked.replace(userPart, QStringLiteral("\\1***@"));
    masked.replace(keyword, QStringLiteral("\\1***"));
    return masked;
}

std::optional<HistoryLocation> ParseHistoryLocation(const QString& address, QString* error, const QString& baseFolder)
{
    const QString text = address.trimmed();
    // "word:/" begins an address of some kind (a drive letter is one letter, not a word):
    // a misspelt scheme must not become a file of that name.
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):/"));
    // libpq's own keyword form, "host=… dbname=… password=…".
    static const QRegularExpression keywords(
        QStringLiteral("^(host|hostaddr|port|dbname|user|password|passfile|sslmode|service|connect_timeout)\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    const QString name = scheme.match(text).captured(1).toLower();
    if (name == QLatin1String("postgresql") || name == QLatin1String("postgres")) {
        if (!text.mid(name.size()).startsWith(QLatin1String("://"))) {
            *error = Refused(text, Expected());
            return std::nullopt;
        }
        return ParsePostgres(text, error);
    }
    if (!name.isEmpty() && name != QLatin1String("sqlite")) {
        *error = Refused(text, Expected());
        return std::nullopt;
    }
    if (keywords.match(text).hasMatch()) {
        *error = Refused(text, Expected());
        return std::nullopt;
    }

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
