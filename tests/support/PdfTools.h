#pragma once
// Reading the PDFs the program writes with independent readers: poppler's tools for
// pages and text, tests/support/pdf_colours.py (Python's zlib) for the colours the
// page streams set. Every test that reads our PDFs goes through these.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The standard output of PROGRAM, empty if it could not run, failed or took over a
// minute; *failure (when given) then gets its standard error.
inline QString PdfTool(const QString& program, const QStringList& args, QString* failure = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (failure)
            *failure = QString::fromUtf8(p.readAllStandardError()) + u' ' + p.errorString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text, laid out as on the page (pdftotext -layout).
inline QString PdfText(const QString& path)
{
    return PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// pdfinfo's report: page size, page count, producer.
inline QString PdfInfo(const QString& path) { return PdfTool(QStringLiteral("pdfinfo"), {path}); }

inline int PdfPages(const QString& path)
{
    return QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(PdfInfo(path)).captured(1).toInt();
}

// The fill and stroke colours the streams set, as "r g b" texts with two decimals. A
// stream that cannot be read makes the list hold "unreadable" rather than miss colours.
inline QStringList PdfColours(const QString& path)
{
    QString failure;
    const QString colours = PdfTool(
        QStringLiteral("/usr/bin/python3"),
        {qEnvironmentVariable("GA_SOURCE_DIR") + QStringLiteral("/tests/support/pdf_colours.py"), path}, &failure);
    if (!failure.isEmpty())
        return {QStringLiteral("unreadable: ") + failure};
    return colours.split(u'\n', Qt::SkipEmptyParts);
}

// A word on a page as pdftotext -bbox places it, in points from the page's top left.
struct PdfWord {
    int page = 0;  // from 1
    double pageWidth = 0;
    double xMin = 0, xMax = 0;
    QString text;
};

// Every word of every page with its box; empty when pdftotext could not read the file.
inline QList<PdfWord> PdfWords(const QString& path)
{
    const QString html = PdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QList<PdfWord> words;
    static const QRegularExpression tag(QStringLiteral(
        "<page width=\"([\\d.]+)\"|<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    int page = 0;
    double width = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength(1) > 0) {
            ++page;
            width = m.captured(1).toDouble();
            continue;
        }
        words.append({page, width, m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    return words;
}
