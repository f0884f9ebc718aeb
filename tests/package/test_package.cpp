// The Debian package as a user gets it: made by CPack from this build, checked with
// Debian's own tools (dpkg-deb, lintian, desktop-file-validate, appstreamcli, man),
// unpacked, and its programs run.
#include "tests/support/RandomArchive.h"
#include "tests/support/SimProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The code stays -1 unless the program ended by itself, so a check for 0 also catches a program
// that did not start, crashed or ran out of time.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Blocks until the program ends, and reports every failure through the Result instead of failing
// the test, so each caller has to check the code or the output. Arguments go to the program
// without a shell, so paths with blanks need no quoting. The environment replaces the inherited
// one completely, which is why callers start from a copy of the system's.
Result Run(const QString& program, const QStringList& args, int timeoutMs = 120000,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Result result;
    // A program that cannot be started, such as one not installed, ends here with code -1 and Qt's
    // error text as the only message.
    if (!process.waitForStarted(10000)) {
        result.err = process.errorString();
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        // The second wait lets the killed process really end before the QProcess is destroyed,
        // which must not happen while it runs. What the program had printed so far is not kept.
        process.kill();
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    // exitCode() means something only after a normal exit, so a crash is turned into -1. Its
    // output is still collected below for the failure message.
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// A file that is missing or cannot be opened gives an empty array, not an error. The callers rely
// on that: empty content then fails their comparisons or searches.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A PNG's size from its header, without an image library.
QSize PngSize(const QByteArray& png)
{
    // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and its type at
    // offset 12, which must be IHDR. Width and height follow at 16 and 20, so 24 bytes are enough.
    // Anything else, an empty array included, gives the invalid size -1 x -1, which equals no real
    // icon size.
    if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR")
        return {};
    // PNG numbers have their high byte first: the bytes 0, 0, 1, 0 give 256. Without the uchar
    // casts a byte of 0x80 or more could be sign-extended and spoil the bytes above it.
    auto be32 = [&](int at) {
        return int((uchar(png[at]) << 24) | (uchar(png[at + 1]) << 16) | (uchar(png[at + 2]) << 8)
                   | uchar(png[at + 3]));
    };
    return QSize(be32(16), be32(20));
}

// The options (--name) a usage text names.
QStringList OptionsIn(const QString& text)
{
    QStringList options;
    // The look-behind refuses dashes that continue a word or a longer run of dashes, and the last
    // character must be a letter, so punctuation after an option stays out: "[--json], --no-net."
    // gives --json and --no-net.
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    for (auto it = option.globalMatch(text); it.hasNext();)
        options << it.next().captured();
    // Usage texts name an option in the synopsis and again in the list, and one report of each is
    // enough.
    options.removeDuplicates();
    return options;
}

// The forms of a usage synopsis ("gasarchive-cli stats IN [--json]", one a program name),
// in the help's first paragraph or in the README's usage block, with blanks made single
// and "# comments" dropped.
QStringList UsageForms(const QString& text)
{
    QString joined;
    // One to four blanks and a dash mark a line of the option list. Continuation lines of a
    // synopsis pass as long as they are indented deeper or start with something other than a dash.
    static const QRegularExpression optionLine(QStringLiteral("^ {1,4}-"));
    for (QString line : text.split(u'\n')) {
        if (optionLine.match(line).hasMatch())
            break;  // the options' own lines, below a synopsis
        // Cuts the line at the first blank followed by #. A # without a blank before it stays.
        line = line.section(QStringLiteral(" #"), 0, 0);
        joined += u' ' + line.replace(QRegularExpression(QStringLiteral("^\\s*[Uu]sage:")), QString());
    }
    // The lines are now one string with single blanks, so a synopsis wrapped differently in the
    // help and in the README still compares equal.
    joined = joined.simplified();
    QStringList forms;
    // Each match runs lazily from one program name to just before the next, or to the end:
    // "gasarchive-cli stats IN [--json] gasarchive-cli ports" gives two forms. The blanks between
    // them belong to the look-ahead and so to neither form.
    static const QRegularExpression form(
        QStringLiteral("gasarchive-(?:cli|sim)\\b.*?(?=\\s*gasarchive-(?:cli|sim)\\b|$)"));
    for (auto it = form.globalMatch(joined); it.hasNext();)
        forms << it.next().captured();
    return forms;
}

// The README's usage block: the first ``` block after "## The command line".
QString ReadmeUsage()
{
    // The three searches depend on each other, but their results are checked together only in the
    // return statement. If one finds nothing the result is empty, which usageDocumented() reports
    // as a missing usage block. The opening fence must be bare, with the newline right after the
    // backquotes; the 4 skips those three and the newline.
    const QString readme = QString::fromUtf8(ReadAll(qEnvironmentVariable("GA_SOURCE_DIR") + "/README.md"));
    const qsizetype section = readme.indexOf(QStringLiteral("## The command line"));
    const qsizetype open = readme.indexOf(QStringLiteral("```\n"), section);
    const qsizetype close = readme.indexOf(QStringLiteral("\n```"), open + 4);
    return section < 0 || open < 0 || close < 0 ? QString() : readme.mid(open + 4, close - open - 4);
}

// The help in English, the language of the manual pages it is compared with (which
// also shows that the installed program carries its English).
QProcessEnvironment EnglishHelp()
{
    // Only this copy is changed, so the test's own language and that of the programs run without
    // it stay as they were.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    return env;
}

QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// Shared by files(), which expects one PNG in the package for each size, and icons_data(), which
// checks each one's pixels. A size added here must therefore be installed too.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase() first and
// each _data() slot before the test it feeds. initTestCase() builds and unpacks the package and
// fills the members that the tests then read; if it fails or skips, none of the tests run. The
// helpers are declared outside the slots section so that they are not taken for tests.
class TestPackage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void control();
    void files();
    void lintian();
    void desktopEntry();
    void metainfo();
    void icons_data();
    void icons();
    void manPages_data();
    void manPages();
    void usageDocumented_data();
    void usageDocumented();
    void versions_data();
    void versions();
    void downloadWithUnpackedPrograms();

private:
    // The path must start with a slash, since it is appended to the root as it stands.
    QString Unpacked(const QString& path) const { return root_ + path; }
    QStringList CliCommands();

    // Owns everything the test builds: the package and the unpacked tree lie inside and are
    // deleted with it.
    QTemporaryDir dir_;
    QString deb_;
    QString root_;  // the package unpacked
    // Names the desktop entry and the metainfo file, and is the id the metainfo must carry.
    QString appId_;
};

void TestPackage::initTestCase()
{
    QVERIFY(dir_.isValid());
    appId_ = qEnvironmentVariable("GA_APP_ID");
    QVERIFY(!appId_.isEmpty());
    // All missing tools are gathered before skipping, so one run names everything there is to
    // install. A skip in initTestCase() skips the whole class instead of failing it.
    QStringList missing;
    for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian", "desktop-file-validate", "appstreamcli", "man",
                             "gzip", "bash", "python3"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            missing << QLatin1String(tool);
    if (!missing.isEmpty())
        QSKIP(qPrintable(QStringLiteral("not installed: %1 (./scripts/test.sh and ./scripts/package.sh install them)")
                             .arg(missing.join(u' '))));

    // The package of this build, made into a folder of the test's own.
    const QString out = dir_.filePath(QStringLiteral("cpack"));
    // -G and -B override the generator and the output folder of the build's CPack configuration,
    // so nothing is left in the build tree's usual package place. Packing gets ten minutes instead
    // of Run()'s usual two.
    const Result cpack =
        Run(qEnvironmentVariable("GA_CPACK"),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             qEnvironmentVariable("GA_BUILD_DIR") + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), out},
            600000);
    QVERIFY2(cpack.code == 0, qPrintable(cpack.out + cpack.err));
    // The file name is part of what is tested: another version or architecture in it fails here,
    // with CPack's output as the message.
    deb_ = out + QStringLiteral("/gasarchive_" GA_VERSION "_amd64.deb");
    QVERIFY2(QFile::exists(deb_), qPrintable(cpack.out));

    root_ = dir_.filePath(QStringLiteral("root"));
    // -x only unpacks the files. Nothing is installed and no maintainer script runs, so the test
    // needs no root rights.
    const Result x = Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), deb_, root_});
    QVERIFY2(x.code == 0, qPrintable(x.err));
}

void TestPackage::control()
{
    // dpkg-deb -f prints the value of one control field. A failed run gives an empty string, which
    // the comparisons below reject.
    auto field = [&](const char* name) {
        return Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), deb_, QLatin1String(name)}).out.trimmed();
    };
    QCOMPARE(field("Package"), QStringLiteral("gasarchive"));
    QCOMPARE(field("Version"), QStringLiteral(GA_VERSION));
    QCOMPARE(field("Architecture"), QStringLiteral("amd64"));
    const QStringList depends = field("Depends").split(QStringLiteral(", "));
    // dpkg-shlibdeps found the libraries the programs link, with versions...
    for (const char* library : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6serialport6", "libqt6charts6"}) {
        // The text after the name matters: "libc6 (>= 2.34)" passes, while "libc6" without a
        // version or "libc6-dev (>= 2.34)" does not.
        const bool found = std::any_of(depends.begin(), depends.end(), [&](const QString& d) {
            return d.startsWith(QLatin1String(library) + QStringLiteral(" (>= "));
        });
        QVERIFY2(found,
                 qPrintable(QStringLiteral("%1 not in Depends: %2").arg(QLatin1String(library), depends.join(", "))));
    }
    // ...and the plugin no library names is there too.
    QVERIFY2(depends.contains(QStringLiteral("libqt6sql6-sqlite")), qPrintable(depends.join(", ")));
}

void TestPackage::files()
{
    const Result listing = Run(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), deb_});
    QCOMPARE(listing.code, 0);
    QStringList got;
    for (const QString& line : listing.out.split(u'\n', Qt::SkipEmptyParts)) {
        // "-rwxr-xr-x root/root 380320 2026-12-16 17:34 ./usr/bin/gasarchive"
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        // Splitting on runs of blanks copes with the padded size column. The fields are mode,
        // owner, size, date, time and path, hence at least six.
        QVERIFY2(f.size() >= 6, qPrintable(line));
        QVERIFY2(f[1] == QStringLiteral("root/root"), qPrintable(line));
        // Folders are checked for owner and mode but not listed in the comparison below, which
        // covers files alone.
        if (f[0].startsWith(u'd')) {
            QVERIFY2(f[0] == QStringLiteral("drwxr-xr-x"), qPrintable(line));
            continue;
        }
        // Drops the leading dot, so "./usr/bin/gasarchive" becomes "/usr/bin/gasarchive".
        const QString path = f.last().mid(1);
        // Only files in the two program folders may be executable, and those must be. A symbolic
        // link would fail here, as its mode starts with an l.
        QVERIFY2(f[0]
                     == (path.startsWith(QStringLiteral("/usr/bin/"))
                                 || path.startsWith(QStringLiteral("/usr/libexec/gasarchive/"))
                             ? QStringLiteral("-rwxr-xr-x")
                             : QStringLiteral("-rw-r--r--")),
                 qPrintable(line));
        got << path;
    }
    QStringList expected{
        "/usr/bin/gasarchive",
        "/usr/bin/gasarchive-cli",
        "/usr/bin/gasarchive-sim",
        "/usr/libexec/gasarchive/gasarchive-cli-report",
        "/usr/share/applications/" + appId_ + ".desktop",
        "/usr/share/metainfo/" + appId_ + ".metainfo.xml",
        "/usr/share/icons/hicolor/scalable/apps/gasarchive.svg",
        "/usr/share/man/man1/gasarchive.1.gz",
        "/usr/share/man/man1/gasarchive-cli.1.gz",
        "/usr/share/man/man1/gasarchive-sim.1.gz",
        "/usr/share/bash-completion/completions/gasarchive-cli",
        "/usr/share/doc/gasarchive/copyright",
        "/usr/share/doc/gasarchive/changelog.gz",
    };
    // One arg() call fills both places of %1, so 16 gives "16x16".
    for (int size : kIconSizes)
        expected << QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/gasarchive.png").arg(size);
    // Exactly these: nothing of the build (tests, settings.ini) slips in.
    got.sort();
    // Both lists are sorted because the order within the archive does not matter. The comparison
    // then finds missing, extra and doubled files alike.
    expected.sort();
    QCOMPARE(got, expected);
}

void TestPackage::lintian()
{
    const Result r = Run(QStringLiteral("lintian"), {deb_}, 600000);
    // Errors fail the test and warnings are only shown in its log. The errors are checked before
    // the exit code, so that the message holds just those lines and not the whole output.
    QStringList errors;
    for (const QString& line : (r.out + r.err).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QStringLiteral("E: ")))
            errors << line;
        else if (line.startsWith(QStringLiteral("W: ")))
            qInfo("lintian %s", qPrintable(line));
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    // Catches a lintian that failed to run or to finish, which prints no "E: " line.
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));
}

void TestPackage::desktopEntry()
{
    const QString path = Unpacked("/usr/share/applications/" + appId_ + ".desktop");
    const Result r = Run(QStringLiteral("desktop-file-validate"), {path});
    // The text is searched as well as the exit code, so an error that is only printed fails too.
    QVERIFY2(r.code == 0 && !(r.out + r.err).contains(QStringLiteral("error:")), qPrintable(r.out + r.err));
    QHash<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(ReadAll(path)).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        // Group headers, blank lines and lines without a key are passed over. The split is at the
        // first equals sign, so a value may contain more of them, and a translated key such as
        // "Name[ru]" is kept apart from "Name".
        if (eq > 0)
            keys.insert(line.left(eq), line.mid(eq + 1));
    }
    QCOMPARE(keys.value("Type"), QStringLiteral("Application"));
    QCOMPARE(keys.value("Terminal"), QStringLiteral("false"));
    // What it starts and shows are in the package.
    QCOMPARE(keys.value("Exec"), QStringLiteral("gasarchive"));
    QVERIFY(QFile::exists(Unpacked("/usr/bin/gasarchive")));
    QCOMPARE(keys.value("Icon"), QStringLiteral("gasarchive"));
    QVERIFY(QFile::exists(Unpacked("/usr/share/icons/hicolor/scalable/apps/gasarchive.svg")));
    const QStringList categories = keys.value("Categories").split(u';', Qt::SkipEmptyParts);
    // One of freedesktop.org's main menu categories, or some menus show the entry twice.
    static const QStringList mainCategories{"AudioVideo", "Audio",    "Video",  "Development", "Education", "Game",
                                            "Graphics",   "Network",  "Office", "Science",     "Settings",  "System",
                                            "Utility"};
    QStringList main;
    for (const QString& c : categories)
        if (mainCategories.contains(c))
            main << c;
    // Exactly one main category may be present. Additional categories outside the list above are
    // allowed and ignored.
    QCOMPARE(main, QStringList{QStringLiteral("Utility")});
}

void TestPackage::metainfo()
{
    const QString path = Unpacked("/usr/share/metainfo/" + appId_ + ".metainfo.xml");
    // With --no-net the validator does not look up the links in the file, so the result does not
    // depend on a network.
    const Result r =
        Run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), path});
    QVERIFY2(r.code == 0, qPrintable(r.out + r.err));

    QString id, launchable, image, caption, release;
    QStringList binaries;
    int width = 0, height = 0;
    QXmlStreamReader xml(ReadAll(path));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("id")) {
            id = xml.readElementText();
        } else if (name == QLatin1String("launchable")) {
            launchable = xml.readElementText();
        } else if (name == QLatin1String("image")) {
            // The attributes must be read before the text: readElementText() moves the reader on
            // to the closing tag, where they are gone.
            width = xml.attributes().value("width").toInt();
            height = xml.attributes().value("height").toInt();
            image = xml.readElementText();
        } else if (name == QLatin1String("caption") && xml.attributes().value("xml:lang").isEmpty()) {
            caption = xml.readElementText();
        } else if (name == QLatin1String("binary")) {
            binaries << xml.readElementText();
        } else if (name == QLatin1String("release")) {
            release = xml.attributes().value("version").toString();
        }
    }
    // atEnd() is also true after a parse error, so without this check a broken file would look
    // like one that merely ends early.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(id, appId_);
    QCOMPARE(launchable, appId_ + QStringLiteral(".desktop"));
    QCOMPARE(release, QStringLiteral(GA_VERSION));
    // The order of the binaries in the file is free, so they are sorted first.
    QCOMPARE(Sorted(binaries), QStringList({"gasarchive", "gasarchive-cli", "gasarchive-sim"}));
    // The README's screenshot, described, at its real size.
    QVERIFY2(image.endsWith(QStringLiteral("/docs/mainwindow.png")), qPrintable(image));
    QVERIFY(!caption.isEmpty());
    const QString source = qEnvironmentVariable("GA_SOURCE_DIR");
    QVERIFY(ReadAll(source + QStringLiteral("/README.md")).contains("(docs/mainwindow.png)"));
    // A missing attribute gives 0 and an unreadable picture gives -1, so the two failing together
    // cannot pass as equal.
    QCOMPARE(QSize(width, height), PngSize(ReadAll(source + QStringLiteral("/docs/mainwindow.png"))));
}

void TestPackage::icons_data()
{
    QTest::addColumn<int>("size");
    for (int size : kIconSizes)
        QTest::addRow("%dx%d", size, size) << size;
}

void TestPackage::icons()
{
    QFETCH(int, size);
    const QString path = Unpacked(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/gasarchive.png").arg(size));
    // A missing or damaged icon gives an invalid size and fails here as well, so no separate check
    // for the file is needed.
    QCOMPARE(PngSize(ReadAll(path)), QSize(size, size));
}

void TestPackage::manPages_data()
{
    QTest::addColumn<QString>("page");
    for (const char* page : {"gasarchive", "gasarchive-cli", "gasarchive-sim"})
        QTest::newRow(page) << QString::fromLatin1(page);
}

void TestPackage::manPages()
{
    QFETCH(QString, page);
    // Formatted with every warning groff has (as lintian does it): none.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Locale and width are fixed so that messages, characters and line breaks do not vary with the
    // terminal or language of whoever runs the test.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
    const QString path = Unpacked(QStringLiteral("/usr/share/man/man1/%1.1.gz").arg(page));
    const Result checked = Run(QStringLiteral("man"),
                               {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                                QStringLiteral("-l"), QStringLiteral("-Tutf8"), QStringLiteral("-Z"), path},
                               60000, env);
    QCOMPARE(checked.code, 0);
    // The formatted page itself is of no interest in this run; warnings arrive on the error
    // stream, and a single one fails the page.
    QVERIFY2(checked.err.isEmpty(), qPrintable(checked.err));
    // And as a reader sees it.
    env.insert(QStringLiteral("MAN_KEEP_FORMATTING"), QString());
    const Result shown = Run(QStringLiteral("man"), {QStringLiteral("-l"), path}, 60000, env);
    QCOMPARE(shown.code, 0);
    // A heading has to stand alone at the left edge of its line, so the same word within a
    // paragraph does not count.
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "SEE ALSO"})
        QVERIFY2(shown.out.contains(QStringLiteral("\n") + QLatin1String(section) + QStringLiteral("\n")), section);
    // Seven blanks are the indentation man gives body text, and the page's own name must open the
    // line.
    QVERIFY2(shown.out.contains(QStringLiteral("\n       ") + page + QStringLiteral(" - ")), "the NAME line");
}

QStringList TestPackage::CliCommands()
{
    // The "Commands:" list of the main usage text: "  name ..." lines.
    const Result help = Run(Unpacked("/usr/bin/gasarchive-cli"), {QStringLiteral("--help")}, 120000, EnglishHelp());
    // Reading starts after the "Commands:" line and stops at the first line that does not begin
    // with a blank, an empty one included. Only lines indented by exactly two blanks name a
    // command: "  stats IN" gives "stats", while a deeper continuation line gives nothing. If the
    // program fails, the list is empty.
    QStringList commands;
    bool inCommands = false;
    static const QRegularExpression commandLine(QStringLiteral("^  ([a-z]+)\\b"));
    for (const QString& line : help.out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("Commands:")))
            inCommands = true;
        else if (inCommands && !line.startsWith(u' '))
            inCommands = false;
        else if (inCommands)
            if (const auto m = commandLine.match(line); m.hasMatch())
                commands << m.captured(1);
    }
    return commands;
}

void TestPackage::usageDocumented_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("command");
    QTest::newRow("gasarchive") << "gasarchive"
                                << "";
    QTest::newRow("gasarchive-sim") << "gasarchive-sim"
                                    << "";
    QTest::newRow("gasarchive-cli") << "gasarchive-cli"
                                    << "";
    // Commands to come are documented ahead; those the program has are checked here.
    for (const char* command :
         {"download", "decode", "convert", "ports", "history", "instrument", "stats", "episodes", "report"})
        QTest::addRow("gasarchive-cli %s", command) << "gasarchive-cli" << QString::fromLatin1(command);
}

void TestPackage::usageDocumented()
{
    QFETCH(QString, program);
    QFETCH(QString, command);
    const QString binary = Unpacked("/usr/bin/" + program);
    // The program itself says which commands it has, so a row for one it lacks is skipped and not
    // failed.
    if (!command.isEmpty() && !CliCommands().contains(command))
        QSKIP("not a command of this build");
    const Result help =
        Run(binary,
            command.isEmpty() ? QStringList{QStringLiteral("--help")} : QStringList{command, QStringLiteral("--help")},
            120000, EnglishHelp());
    QCOMPARE(help.code, 0);
    // The page's troff source as packaged ("\\-" is a minus).
    const Result page =
        Run(QStringLiteral("gzip"), {QStringLiteral("-dc"), Unpacked("/usr/share/man/man1/" + program + ".1.gz")});
    QCOMPARE(page.code, 0);
    // Pages write a dash as an escaped minus; after this, "\-\-json" reads "--json" and can be
    // compared with the help.
    const QString manText = QString(page.out).replace(QStringLiteral("\\-"), QStringLiteral("-"));
    // An option is documented by a tagged paragraph of its own: the line after a .TP.
    QString tags;
    const QStringList manLines = manText.split(u'\n');
    // Only the line right after a .TP is collected, so an option merely mentioned in running text
    // does not count as documented. All commands of gasarchive-cli share one page and therefore
    // one set of tags.
    for (qsizetype i = 0; i + 1 < manLines.size(); ++i)
        if (manLines[i] == QStringLiteral(".TP"))
            tags += manLines[i + 1] + u'\n';
    const QString completion =
        QString::fromUtf8(ReadAll(Unpacked("/usr/share/bash-completion/completions/gasarchive-cli")));

    // Gaps are collected and reported together at the end, so one run shows all that is missing.
    QStringList undocumented;
    QStringList notCompleted;
    for (const QString& option : OptionsIn(help.out)) {
        // The look-ahead keeps a longer option from standing in for a shorter one: "--out" is not
        // satisfied by "--output" or "--out-dir".
        if (!QRegularExpression(QRegularExpression::escape(option) + QStringLiteral("(?![a-z-])"))
                 .match(tags)
                 .hasMatch())
            undocumented << option;
        if (program == QStringLiteral("gasarchive-cli") && !completion.contains(option))
            notCompleted << option;
    }
    if (program == QStringLiteral("gasarchive-cli") && command.isEmpty()) {
        const QStringList commands = CliCommands();
        // Guards the loop below: if the command list could not be read it would be empty, and the
        // loop would pass without checking anything.
        QVERIFY2(commands.contains(QStringLiteral("download")), qPrintable(help.out));
        for (const QString& c : commands) {
            if (!manText.contains(QStringLiteral(".SS \"") + c) && !manText.contains(QStringLiteral(".SS ") + c))
                undocumented << c;
            // The name must be a whole word of a list: between blanks, or first or last within the
            // quotes.
            if (!completion.contains(QStringLiteral(" ") + c + QStringLiteral(" "))
                && !completion.contains(QStringLiteral("\"") + c + QStringLiteral(" "))
                && !completion.contains(QStringLiteral(" ") + c + QStringLiteral("\"")))
                notCompleted << c;
        }
        // "Exit codes: 0 done, 2 usage, ...": each a tagged paragraph of EXIT STATUS.
        const qsizetype at = help.out.indexOf(QStringLiteral("Exit codes:"));
        QVERIFY(at >= 0);
        // Takes lines of two blanks, a number and a lower-case word, so "  2  usage" gives 2.
        static const QRegularExpression code(QStringLiteral("(?m)^  (\\d+) +[a-z]"));
        const QString exitStatus = manText.mid(manText.indexOf(QStringLiteral(".SH EXIT STATUS")));
        for (auto it = code.globalMatch(help.out.mid(at)); it.hasNext();) {
            const QString number = it.next().captured(1);
            // The newline ends the number, so ".B 20" does not count as documenting 2.
            if (!exitStatus.contains(QStringLiteral(".B ") + number + QStringLiteral("\n")))
                undocumented << QStringLiteral("exit status ") + number;
        }
    }
    // A command's (and the simulator's) usage stands in the README's usage block word for word.
    if (!command.isEmpty() || program == QStringLiteral("gasarchive-sim")) {
        const QStringList readme = UsageForms(ReadmeUsage());
        QVERIFY2(!readme.isEmpty(), "README has no usage block");
        // Only the help's first paragraph holds the synopsis. Both sides pass through
        // UsageForms(), so line breaks and comments may differ but the words may not.
        const QStringList forms = UsageForms(help.out.section(QStringLiteral("\n\n"), 0, 0));
        QVERIFY2(!forms.isEmpty(), qPrintable(help.out));
        for (const QString& form : forms)
            if (!readme.contains(form))
                undocumented << QStringLiteral("README: ") + form;
    }
    if (program == QStringLiteral("gasarchive-sim")) {
        // "KIND: silent, short, ...": each fault a tagged paragraph of FAULTS.
        static const QRegularExpression kinds(QStringLiteral("KIND: ([a-z, ]+)"));
        const auto m = kinds.match(help.out);
        QVERIFY2(m.hasMatch(), qPrintable(help.out));
        // The pattern ends at the first character that is not a lower-case letter, comma or blank,
        // so the list must stand on one line. "silent" is then looked for as ".BI silent@ N".
        for (const QString& kind : m.captured(1).split(QStringLiteral(", ")))
            if (!manText.contains(QStringLiteral(".BI ") + kind.trimmed() + QStringLiteral("@ N")))
                undocumented << kind;
    }
    QVERIFY2(undocumented.isEmpty(), qPrintable(QStringLiteral("not documented: ") + undocumented.join(u' ')));
    QVERIFY2(notCompleted.isEmpty(), qPrintable(QStringLiteral("not in the completion: ") + notCompleted.join(u' ')));
}

void TestPackage::versions_data()
{
    QTest::addColumn<QString>("program");
    for (const char* program : {"gasarchive", "gasarchive-cli", "gasarchive-sim"})
        QTest::newRow(program) << QString::fromLatin1(program);
}

void TestPackage::versions()
{
    QFETCH(QString, program);
    // No display at all: the window program must answer without opening a window (Qt
    // would abort), without probing the ports, without writing settings.
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With the settings and XDG variables gone, files that the program puts in its usual places
    // land under HOME, an empty folder made for this run, where the check below finds them.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "GASARCHIVE_SETTINGS", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        env.remove(QLatin1String(name));
    env.insert(QStringLiteral("HOME"), home.path());
    // A program that stayed running instead of answering would be killed after 20 seconds and give
    // -1.
    const Result r = Run(Unpacked("/usr/bin/" + program), {QStringLiteral("--version")}, 20000, env);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, program + QStringLiteral(" " GA_VERSION "\n"));
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // Hidden entries must be listed too, since configuration folders such as .config start with a
    // dot.
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    QCOMPARE(QDir(Unpacked("/usr/bin")).entryList(QDir::Files),
             QStringList({"gasarchive", "gasarchive-cli", "gasarchive-sim"}));
}

void TestPackage::downloadWithUnpackedPrograms()
{
    // SimProcess starts the simulator from GA_BIN_DIR: here, the unpacked one.
    qputenv("GA_BIN_DIR", Unpacked("/usr/bin").toLocal8Bit());
    // Declared before the simulator, so it is destroyed after it and the folder outlives the
    // process using it.
    QTemporaryDir work;
    // The same bytes are given to the simulator, compared with the raw download and used to work
    // out the expected table rows.
    const QByteArray image = MakeRandomArchive(15);
    SimProcess sim;
    QVERIFY(sim.Start(work, image));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GASARCHIVE_SETTINGS"));
    // The settings and data folders point into the work folder, so the run neither reads nor
    // changes those of the user.
    env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const QString raw = work.filePath(QStringLiteral("raw.bin"));
    const QString table = work.filePath(QStringLiteral("table.csv"));
    const Result r = Run(Unpacked("/usr/bin/gasarchive-cli"),
                         {QStringLiteral("download"), QStringLiteral("--port"), sim.Link(), QStringLiteral("--baud"),
                          QStringLiteral("115200"), QStringLiteral("--raw"), raw, QStringLiteral("--out"), table},
                         120000, env);
    QVERIFY2(r.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(r.code).arg(r.err)));
    QVERIFY(ReadAll(raw) == image);

    // The table, read by Python's csv module: the header row, then the archive's rows.
    const Result csv =
        Run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, sys\n"
                            "for row in csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline='')):\n"
                            "    print('\\t'.join(row))\n"),
             table});
    // The script reads with utf-8-sig, which drops a byte order mark that would otherwise stick to
    // the first header cell, and with newline='', which the csv module needs to handle line ends
    // itself.
    QCOMPARE(csv.code, 0);
    QStringList lines = csv.out.split(u'\n', Qt::SkipEmptyParts);
    // takeFirst() must not be called on an empty list. It also removes the header, leaving only
    // data rows for the comparison.
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.takeFirst(), QStringLiteral("Дата\tКонцентрация\tКомпонент"));
    QStringList expected;
    for (const TableRow& row : DownloadRows(image, u'.'))
        expected << row[0] + u'\t' + row[1] + u'\t' + row[2];
    // The counts are compared first, so a lost or extra row shows up as a plain difference in
    // number.
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines, expected);

    // The report, which the command line hands to its painting program in the package's
    // private folder: a PDF, as poppler reads it.
    const QString pdf = work.filePath(QStringLiteral("report.pdf"));
    // Works from the raw file saved by the download above, so that step has to succeed first.
    const Result report =
        Run(Unpacked("/usr/bin/gasarchive-cli"), {QStringLiteral("report"), raw, QStringLiteral("--out"), pdf}, 120000, env);
    QVERIFY2(report.code == 0, qPrintable(QStringLiteral("exit %1: %2").arg(report.code).arg(report.err)));
    const Result info = Run(QStringLiteral("pdfinfo"), {pdf});
    QCOMPARE(info.code, 0);
    QVERIFY2(info.out.contains(QStringLiteral("Page size:")) && info.out.contains(QStringLiteral("A4")),
             qPrintable(info.out));
    // Nothing written beside the programs.
    QCOMPARE(QDir(Unpacked("/usr/bin")).entryList(QDir::Files),
             QStringList({"gasarchive", "gasarchive-cli", "gasarchive-sim"}));
}

// The test itself needs only a QCoreApplication, as the programs run in processes of their own, so
// it works without a display.
QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
