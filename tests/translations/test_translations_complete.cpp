// Every text the programs show has its English. lupdate reads the sources afresh into a
// copy of each catalogue, so a text added to the code but not yet to the .ts is caught,
// as is one whose translation is unfinished or empty, and one left behind in the .ts
// after its text left the code.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {
struct Gap {
    QString where;  // file:line, from the fresh lupdate's locations
    QString context;
    QString source;
    // Empty while nothing is wrong; GapsOf reports a message when this field has been filled.
    QString why;
};

QString Describe(const Gap& gap)
{
    // One arg call with all four strings fills the places in a single pass, so a source text that
    // itself contains %1 is shown as it is.
    return QStringLiteral("%1: [%2] \"%3\": %4").arg(gap.where, gap.context, gap.source, gap.why);
}

// The messages of a .ts that lack a usable English text.
QList<Gap> GapsOf(const QString& tsPath, QString* error)
{
    QFile file(tsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        // An empty list also means a complete catalogue, so the caller has to look at error first.
        return {};
    }
    QList<Gap> gaps;
    QXmlStreamReader xml(&file);
    QString context;
    Gap message;
    bool translated = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == QLatin1String("context")) {
                context.clear();
            } else if (name == QLatin1String("name")) {
                context = xml.readElementText();
            } else if (name == QLatin1String("message")) {
                // The question mark means that no location has been seen yet; the first one
                // replaces it and later ones are passed over. The context was set by the name
                // element, which precedes the messages it covers.
                message = Gap{QStringLiteral("?"), context, {}, {}};
                translated = false;
            } else if (name == QLatin1String("location") && message.where == QLatin1String("?")) {
                // lupdate writes the file relative to the catalogue's folder.
                const QString file = xml.attributes().value(QLatin1String("filename")).toString();
                // With the catalogue at /tmp/x/fresh.ts, ../../src/a.cpp becomes /src/a.cpp; a
                // path already absolute keeps its folder.
                message.where = QDir::cleanPath(QFileInfo(tsPath).dir().absoluteFilePath(file)) + QLatin1Char(':')
                    + xml.attributes().value(QLatin1String("line")).toString();
            } else if (name == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (name == QLatin1String("translation")) {
                // Taken before the text is read: the attributes belong to the current token and
                // are gone once the reader moves on.
                const QString type = xml.attributes().value(QLatin1String("type")).toString();
                const bool numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
                QString text;
                if (numerus) {
                    // Each plural form must be filled in.
                    bool allForms = true;
                    while (xml.readNextStartElement()) {
                        const QString form = xml.readElementText();
                        allForms = allForms && !form.trimmed().isEmpty();
                        text += form;
                    }
                    // One blank form spoils the whole: the text is cleared, so the checks below
                    // see the message as untranslated even if its other forms are filled.
                    if (!allForms)
                        text.clear();
                } else {
                    text = xml.readElementText();
                }
                // The type is judged before the text, since a message gone from the code is a gap
                // even with a good translation. A message with none of these types is a gap only
                // when its text is blank.
                if (type == QLatin1String("vanished") || type == QLatin1String("obsolete"))
                    message.why = QStringLiteral("no longer in the code; remove it (ninja update_translations)");
                else if (type == QLatin1String("unfinished"))
                    message.why = text.isEmpty() ? QStringLiteral("no English translation")
                                                 : QStringLiteral("translation not marked finished");
                else if (text.trimmed().isEmpty())
                    message.why = QStringLiteral("empty English translation");
                translated = true;
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            if (!translated)
                message.why = QStringLiteral("no translation element");
            if (!message.why.isEmpty())
                gaps.append(message);
        }
    }
    // Broken XML ends the loop just as the end of the file does; without this check a catalogue
    // cut short could pass as complete.
    if (xml.hasError())
        *error = xml.errorString();
    return gaps;
}

struct Catalogue {
    QString name;
    QString ts;
    QString sources;
};

QList<Catalogue> Catalogues()
{
    QFile file(qEnvironmentVariable("GA_CATALOGUES"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<Catalogue> result;
    // A line has the form name|ts|sources. One with another number of parts is passed over, such
    // as the empty piece after the last line end.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('|'));
        if (parts.size() == 3)
            result.append({parts[0], parts[1], parts[2]});
    }
    return result;
}
}  // namespace

class TestTranslationsComplete : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // An unset variable, a list that can't be opened and a list without a usable line all come out
    // as an empty result, which would leave no catalogue to check; failing here keeps that from
    // looking like success.
    void initTestCase() { QVERIFY2(!Catalogues().isEmpty(), "no catalogues listed (GA_CATALOGUES)"); }

    void everyTextHasEnglish_data()
    {
        QTest::addColumn<QString>("ts");
        QTest::addColumn<QString>("sources");
        for (const Catalogue& c : Catalogues())
            QTest::newRow(qPrintable(c.name)) << c.ts << c.sources;
    }

    void everyTextHasEnglish()
    {
        QFETCH(QString, ts);
        QFETCH(QString, sources);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString fresh = dir.filePath(QStringLiteral("fresh.ts"));
        // lupdate rewrites the file it is given, so it works on a copy and the listed catalogue
        // stays as it is. QFile::copy carries the permissions over, so a read-only original would
        // give a copy that lupdate can't write; hence the next line.
        QVERIFY2(QFile::copy(ts, fresh), qPrintable(ts));
        QFile::setPermissions(fresh, QFile::ReadOwner | QFile::WriteOwner);

        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // Texts no longer in the sources stay in the copy marked vanished, as no option here drops
        // them, and GapsOf relies on that mark. The @ tells lupdate that sources is a file listing
        // what to read.
        lupdate.start(qEnvironmentVariable("GA_LUPDATE"),
                      {QStringLiteral("-silent"), QStringLiteral("-I"), qEnvironmentVariable("GA_SOURCE_DIR"),
                       QStringLiteral("-source-language"), QStringLiteral("ru_RU"), QStringLiteral("-target-language"),
                       QStringLiteral("en"), QStringLiteral("-locations"), QStringLiteral("absolute"),
                       QLatin1Char('@') + sources, QStringLiteral("-ts"), fresh});
        QVERIFY2(lupdate.waitForFinished(60000), "lupdate did not finish");
        const QString said = QString::fromLocal8Bit(lupdate.readAll());
        // Both are needed: after a crash the exit code alone says nothing reliable.
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(said));

        QString error;
        const QList<Gap> gaps = GapsOf(fresh, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList lines;
        for (const Gap& gap : gaps)
            lines.append(Describe(gap));
        // The count goes in first, then ts and the lines in one call, so a %1 within a listed text
        // isn't taken for a place to fill.
        QVERIFY2(gaps.isEmpty(),
                 qPrintable(QStringLiteral("%1 text(s) without English in %2:\n%3")
                                .arg(gaps.size())
                                .arg(ts, lines.join(QLatin1Char('\n')))));
    }
};

QTEST_GUILESS_MAIN(TestTranslationsComplete)
#include "test_translations_complete.moc"
