// The arrows docs/ARCHITECTURE.md says must never appear, checked on every #include of
// the program's sources: a new include that breaks one fails here, naming the file, the
// line and the rule. The rules are a table, each in the guide's words; the checker is
// first tried on includes made up to break and to keep each rule.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// Qt modules by what they stand for here.
const QStringList kWidgets = {QStringLiteral("QtWidgets"), QStringLiteral("QtCharts"), QStringLiteral("QtPrintSupport"),
                              QStringLiteral("QtOpenGLWidgets")};
// Kept apart from kWidgets because link/ may include the serial port but no widgets; the rules
// that forbid both use the joined list.
const QString kSerialPort = QStringLiteral("QtSerialPort");
// The window code's folders.
const QStringList kViews = {QStringLiteral("common/view/"), QStringLiteral("settings/dialog/"),
                            QStringLiteral("chart/view/"), QStringLiteral("analysis/view/")};

// One row of the table. A file is bound when its path starts with an entry of from and with none
// of exceptFrom. A quoted include is then held against forbiddenPaths and an angled one against
// forbiddenModules, so an empty list forbids nothing of its kind.
struct Rule {
    QString name;                // the guide's words
    // Every path starts with the empty string, which is how "" binds all folders.
    QStringList from;            // folders whose files it binds ("" for all)
    QStringList exceptFrom;      // folders among them it does not bind
    QStringList forbiddenPaths;  // the project's folders they may not include
    QStringList forbiddenModules;
};

// The order matters: checker() looks at the first broken rule, and sources() finds its rule by the
// index that sources_data() stored. Folder names end in a slash, so "link/" cannot match a longer
// folder name that merely begins the same way.
QList<Rule> Rules()
{
    const QStringList widgetsAndPort = kWidgets + QStringList{kSerialPort};
    return {
        {QStringLiteral("nothing below app/ and cli/ includes them"),
         {QString()},
         {QStringLiteral("app/"), QStringLiteral("cli/")},
         {QStringLiteral("app/"), QStringLiteral("cli/")},
         {}},
        {QStringLiteral("link/ knows nothing of settings or widgets"),
         {QStringLiteral("link/")},
         {},
         QStringList{QStringLiteral("settings/")} + kViews,
         kWidgets},
        {QStringLiteral("decode/, chart/ (core), tablefile/, analysis/ (core) include no widget header and never touch "
                        "the port"),
         {QStringLiteral("decode/"), QStringLiteral("chart/"), QStringLiteral("tablefile/"),
          QStringLiteral("analysis/")},
         {QStringLiteral("chart/view/"), QStringLiteral("analysis/view/"), QStringLiteral("analysis/report/")},
         QStringList{QStringLiteral("link/")} + kViews,
         widgetsAndPort},
        {QStringLiteral("the core libraries never include common/view/, settings/dialog/, chart/view/ or "
                        "analysis/view/"),
         {QString()},
         QStringList{QStringLiteral("app/"), QStringLiteral("cli/")} + kViews,
         kViews,
         {}},
        {QStringLiteral("history/ never includes link/ or widgets"),
         {QStringLiteral("history/")},
         {},
         QStringList{QStringLiteral("link/")} + kViews,
         widgetsAndPort},
        {QStringLiteral("the command line uses no widgets (its report paints with Qt GUI alone)"),
         {QStringLiteral("cli/"), QStringLiteral("analysis/report/")},
         {},
         QStringList{QStringLiteral("app/")} + kViews,
         kWidgets},
        {QStringLiteral("the simulator uses the link's wire format only"),
         {QStringLiteral("sim/")},
         {},
         QStringList{QStringLiteral("settings/"), QStringLiteral("tablefile/"), QStringLiteral("chart/"),
                     QStringLiteral("history/"), QStringLiteral("analysis/")}
             + kViews,
         widgetsAndPort},
    };
}

// One #include as written in the source. The target is held without its brackets or quotes, and
// angled remembers which they were, since Breach() chooses its list by that.
struct Include {
    QString file;  // relative to the source folder
    int line = 0;
    QString target;
    bool angled = false;
};

// An empty list gives false, so a rule with no exceptFrom excepts nothing.
bool StartsWithAny(const QString& text, const QStringList& prefixes)
{
    for (const QString& prefix : prefixes)
        if (text.startsWith(prefix))
            return true;
    return false;
}

// The Qt module a header of <...> belongs to, of those named; empty for none.
QString ModuleOf(const QString& header, const QStringList& modules, const QString& qtHeaders)
{
    // The part before the first slash: <QtWidgets/qwidget.h> gives QtWidgets.
    const QString first = header.section(u'/', 0, 0);
    // A path names its module itself, so the disk is not asked; <sys/types.h> gives "sys", which
    // is in no list, and so an empty result.
    if (header.contains(u'/'))
        return modules.contains(first) ? first : QString();
    // A bare header does not say its module, so it is looked for in each listed module's folder:
    // <QWidget> is found as QtWidgets/QWidget under qtHeaders. This works only when qtHeaders is
    // the folder that holds the module folders, which initTestCase() checks.
    for (const QString& module : modules)
        if (QFileInfo::exists(qtHeaders + u'/' + module + u'/' + header))
            return module;
    // Also the answer for a header of a module outside the list: <QThread> is found in neither the
    // widget folders nor QtSerialPort.
    return {};
}

// What the include breaks of the rule, empty when nothing.
QString Breach(const Rule& rule, const Include& include, const QString& qtHeaders)
{
    // An exception wins over from: chart/view/ChartView.h starts with chart/, but the rule for the
    // chart core leaves it alone because chart/view/ is in exceptFrom.
    if (!StartsWithAny(include.file, rule.from) || StartsWithAny(include.file, rule.exceptFrom))
        return {};
    // Quoted targets are compared as written, which fits includes spelled from the source folder,
    // such as "link/Protocol.h".
    if (!include.angled) {
        // The matched folder is returned rather than a yes or no, so that sources() can print it
        // beside the include.
        for (const QString& path : rule.forbiddenPaths)
            if (include.target.startsWith(path))
                return path;
        return {};
    }
    return ModuleOf(include.target, rule.forbiddenModules, qtHeaders);
}

// The folders that hold no program source: tests, benchmarks, fuzz targets, packaging,
// and any build tree inside the source folder.
bool IsOutsideTheProgram(const QString& relativeDir, const QString& absoluteDir)
{
    static const QStringList kSkipped = {
        QStringLiteral("tests"), QStringLiteral("bench"),   QStringLiteral("fuzz"), QStringLiteral("packaging"),
        QStringLiteral("docs"),  QStringLiteral("scripts"), QStringLiteral("cmake")};
    // Only the top folder is held against the list and the leading dot; a folder named tests
    // further down would not be skipped by its name. CMakeCache.txt, in contrast, marks a build
    // tree at any depth.
    const QString top = relativeDir.section(u'/', 0, 0);
    return top.startsWith(u'.') || kSkipped.contains(top) || QFileInfo::exists(absoluteDir + "/CMakeCache.txt");
}

// Reads the text of every header and source below root and lists the includes in it. Nothing is
// preprocessed, so an include inside an #if counts whether or not this platform compiles it. A
// root that does not exist gives an empty list, which initTestCase() refuses.
QList<Include> IncludesOf(const QString& root)
{
    // The first capture is the opening bracket or quote, the second the target. Spaces may stand
    // before and after the #, but a line that begins with // does not match.
    static const QRegularExpression kInclude(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QList<Include> includes;
    const QDir base(root);
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = base.relativeFilePath(path);
        const QFileInfo info(path);
        // A file directly in the source folder has no folder in its relative path, and the rules
        // bind by folder.
        if (!relative.contains(u'/'))
            continue;
        // A build tree may sit below any folder; its own files are not the program's.
        QString dir = info.absolutePath();
        bool skipped = false;
        // Climbs from the file's own folder up to, but not including, the source folder, asking
        // about each one. For app/build/x/a.cpp it asks about app/build/x, then app/build, where a
        // CMakeCache.txt ends the climb and drops the file.
        while (dir.startsWith(base.absolutePath()) && dir != base.absolutePath()) {
            if (IsOutsideTheProgram(base.relativeFilePath(dir), dir)) {
                skipped = true;
                break;
            }
            // The absolutePath() of a folder's own path is its parent, so this is one step up.
            dir = QFileInfo(dir).absolutePath();
        }
        if (skipped)
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        int number = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            // Counted for every line, matched or not, and before the match, so the first line is 1
            // as in an editor.
            ++number;
            const QRegularExpressionMatch m = kInclude.match(line);
            if (m.hasMatch())
                includes.append({relative, number, m.captured(2), m.captured(1) == QLatin1String("<")});
        }
    }
    return includes;
}

}  // namespace

// Tries the checker on made-up includes, then runs it on the real sources. initTestCase() must
// come first: it proves both environment paths and fills includes_, which sources() goes through
// once for each rule. checker() needs only the table and the Qt headers, so a failure there points
// at the rules or at Breach() and not at a source file.
class TestIncludeRules : public QObject {
    Q_OBJECT
    QString root_ = qEnvironmentVariable("GA_SOURCE_DIR");
    // The folder that holds QtWidgets, QtCharts and the other module folders.
    QString qtHeaders_ = qEnvironmentVariable("GA_QT_HEADERS");
    // Filled once by initTestCase() and only read afterwards.
    QList<Include> includes_;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(root_ + QStringLiteral("/docs/ARCHITECTURE.md")).isFile(), "GA_SOURCE_DIR is not set");
        // With a wrong folder ModuleOf() would find no module for a bare header, and <QWidget> in
        // link/ would break nothing.
        QVERIFY2(QFileInfo::exists(qtHeaders_ + QStringLiteral("/QtWidgets/QWidget")), "GA_QT_HEADERS is not set");
        includes_ = IncludesOf(root_);
        // Enough of the program read that an empty list cannot pass for a clean one.
        QVERIFY2(includes_.size() > 500, qPrintable(QString::number(includes_.size())));
        // One sample from each part, so that a walk that lost a whole folder is noticed even when
        // the total stays above 500.
        for (const QString& folder : {QStringLiteral("common/"), QStringLiteral("link/"), QStringLiteral("app/"),
                                      QStringLiteral("sim/"), QStringLiteral("analysis/view/")})
            QVERIFY2(std::any_of(includes_.cbegin(), includes_.cend(),
                                 [&](const Include& i) { return i.file.startsWith(folder); }),
                     qPrintable(folder));
        // Shows that the skipping works: the tests include what they like and would otherwise be
        // reported.
        QVERIFY(std::none_of(includes_.cbegin(), includes_.cend(),
                             [](const Include& i) { return i.file.startsWith(QLatin1String("tests/")); }));
    }

    // The checker itself, on includes made up for the purpose.
    void checker_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("include");  // "<...>" or a project path
        QTest::addColumn<QString>("breaks");   // the start of the broken rule's name, or empty
        // clang-format off
        QTest::newRow("decode includes app") << "decode/obr.cpp" << "app/TMainForm.h" << "nothing below app/";
        QTest::newRow("history includes cli") << "history/HistoryAdd.cpp" << "cli/Commands.h" << "nothing below app/";
        QTest::newRow("app includes cli") << "app/TMainForm.cpp" << "cli/Commands.h" << "";
        QTest::newRow("link includes settings") << "link/potok.cpp" << "settings/DownloadSettings.h" << "link/ knows nothing";
        QTest::newRow("link includes a widget") << "link/potok.h" << "<QWidget>" << "link/ knows nothing";
        // The counterpart of the widget row above: link/ is forbidden the widget modules only, so
        // the port passes.
        QTest::newRow("link includes the serial port") << "link/QtSerialPort.cpp" << "<QSerialPort>" << "";
        QTest::newRow("decode touches the port") << "decode/obr.cpp" << "<QSerialPortInfo>" << "decode/, chart/";
        QTest::newRow("chart core includes a chart widget") << "chart/chart.cpp" << "<QChartView>" << "decode/, chart/";
        // Same header as the row above, but from a folder named in exceptFrom.
        QTest::newRow("chart view includes a chart widget") << "chart/view/ChartView.h" << "<QChartView>" << "";
        QTest::newRow("tablefile includes link") << "tablefile/TableFile.cpp" << "link/Protocol.h" << "decode/, chart/";
        // The form with a slash, which ModuleOf() settles without looking at the disk.
        QTest::newRow("analysis core includes Qt Widgets by path") << "analysis/Readings.cpp" << "<QtWidgets/qwidget.h>" << "decode/, chart/";
        QTest::newRow("settings includes the port dialog") << "settings/PortProbe.cpp" << "settings/dialog/TForm1.h" << "the core libraries";
        QTest::newRow("common includes the guard") << "common/TableRow.cpp" << "common/view/GuardedApplication.h" << "the core libraries";
        // The window folders are excepted from the core libraries' rule, so one view may use
        // another.
        QTest::newRow("a view includes another view") << "analysis/view/AnalysisChart.cpp" << "chart/view/ZoomableChartView.h" << "";
        QTest::newRow("history includes link") << "history/HistoryAdd.cpp" << "link/Protocol.h" << "history/ never";
        QTest::newRow("history includes a widget") << "history/HistoryQuery.cpp" << "<QTableView>" << "history/ never";
        QTest::newRow("history includes Qt Sql") << "history/HistoryQuery.cpp" << "<QSqlQuery>" << "";
        QTest::newRow("cli includes a widget") << "cli/StatsCommand.cpp" << "<QApplication>" << "the command line";
        QTest::newRow("the report includes Qt Gui") << "analysis/report/AnalysisReport.cpp" << "<QPdfWriter>" << "";
        QTest::newRow("the report includes Qt Charts") << "analysis/report/ReportChart.cpp" << "<QChart>" << "the command line";
        QTest::newRow("sim includes settings") << "sim/main.cpp" << "settings/SettingsStore.h" << "the simulator";
        QTest::newRow("sim includes the wire format") << "sim/Instrument.cpp" << "link/Protocol.h" << "";
        QTest::newRow("common includes Qt Core") << "common/SyncChannel.cpp" << "<QThread>" << "";
        // clang-format on
    }
    void checker()
    {
        QFETCH(QString, file);
        QFETCH(QString, include);
        QFETCH(QString, breaks);
        // The brackets choose the kind of include and are then cut off: "<QWidget>" has 9
        // characters, and mid(1, 7) leaves QWidget.
        const bool angled = include.startsWith(u'<');
        // The line number is a filler; Breach() does not read it.
        const Include made{file, 1, angled ? include.mid(1, include.size() - 2) : include, angled};
        QStringList broken;
        // Every rule is tried, not only the expected one, so a row with an empty breaks proves
        // that no rule at all objects.
        for (const Rule& rule : Rules())
            if (!Breach(rule, made, qtHeaders_).isEmpty())
                broken.append(rule.name);
        if (breaks.isEmpty()) {
            QCOMPARE(broken, QStringList());
        } else {
            // Only the first broken rule in table order is compared; the message lists them all.
            QVERIFY2(!broken.isEmpty() && broken.first().startsWith(breaks), qPrintable(broken.join(u'|')));
        }
    }

    // The program's own sources, rule by rule.
    void sources_data()
    {
        QTest::addColumn<int>("rule");
        // Each rule becomes a row of its own, so one broken rule does not hide the result of the
        // next.
        const QList<Rule> rules = Rules();
        for (int i = 0; i < rules.size(); ++i)
            QTest::newRow(qPrintable(rules[i].name)) << i;
    }
    void sources()
    {
        QFETCH(int, rule);
        const Rule r = Rules().at(rule);
        QStringList breaches;
        // All breaches are gathered before the check, so one run shows every include to mend and
        // not just the first.
        for (const Include& include : includes_) {
            const QString what = Breach(r, include, qtHeaders_);
            if (!what.isEmpty())
                breaches.append(
                    QStringLiteral("%1:%2: #include %3 (%4)")
                        .arg(include.file)
                        .arg(include.line)
                        .arg(include.angled ? u'<' + include.target + u'>' : u'"' + include.target + u'"', what));
        }
        // The leading line break puts each breach on a line of its own, as file:line.
        QVERIFY2(breaches.isEmpty(), qPrintable(QStringLiteral("\n") + breaches.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestIncludeRules)
#include "test_include_rules.moc"
