/*
 * Prints workbooks to PDF through lo_print.py under python3. It then reads each PDF back with
 * pdftotext and pdfimages into a Pdf: its text split by page, its words with their boxes, and the
 * pages that hold images. Every external program goes through run, which turns a failure to start,
 * a timeout or a non-zero exit into an error string.
 */
#include "tests/support/PrintedPdf.h"

#include "tests/support/XlsReaders.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace printed {

namespace {

constexpr int kToolTimeoutMs = 120'000;

// Runs a program to its end; its output, or the reason it gave none.
struct Output {
    QByteArray out;
    QString error;
};

Output run(const QString &program, const QStringList &args, int timeoutMs)
{
    QProcess process;
    process.start(program, args);
    // Starting gets its own 30-second limit. A run that overruns is killed and given 5 more
    // seconds to end before the error is returned.
    if (!process.waitForStarted(30'000))
        return {{}, QStringLiteral("cannot start %1: %2").arg(program, process.errorString())};
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5'000);
        return {{}, QStringLiteral("%1 did not finish in time").arg(program)};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {{}, QStringLiteral("%1 failed: %2").arg(program, QString::fromUtf8(process.readAllStandardError()))};
    return {process.readAllStandardOutput(), {}};
}

// pdftotext -bbox writes XHTML: a <page> per page, a <word> with its box per word.
QList<Word> words(const QByteArray &xhtml)
{
    QList<Word> found;
    QXmlStreamReader xml(xhtml);
    // Pages count from 1: the counter rises at each <page> start before that page's words are
    // read, so a word on the second page gets 2.
    int page = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page")) {
            ++page;
        } else if (xml.name() == QLatin1String("word")) {
            const QXmlStreamAttributes a = xml.attributes();
            Word w;
            w.page = page;
            w.xMin = a.value(QLatin1String("xMin")).toDouble();
            w.yMin = a.value(QLatin1String("yMin")).toDouble();
            w.xMax = a.value(QLatin1String("xMax")).toDouble();
            w.yMax = a.value(QLatin1String("yMax")).toDouble();
            w.text = xml.readElementText();
            found << w;
        }
    }
    return found;
}

// pdfimages -list: two heading lines, then one line per image, its page first.
QList<int> imagePages(const QByteArray &list)
{
    QList<int> pages;
    const QStringList lines = QString::fromUtf8(list).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Skips the two heading lines, and leaves out lines whose third field, the type, is anything
    // other than image.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() > 2 && fields[2] == QLatin1String("image"))
            pages << fields[0].toInt();
    }
    return pages;
}

Pdf read(const QString &path)
{
    Pdf pdf;
    pdf.path = path;
    // In the order drawn: a cell's lines stay together, not interleaved with
    // the lines of the cells beside it.
    const Output text =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}, kToolTimeoutMs);
    const Output boxes =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, kToolTimeoutMs);
    const Output images = run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, kToolTimeoutMs);
    // Keeps the first error, checking text, boxes and images in that order. The other outputs are
    // still parsed; each is empty when its tool failed.
    for (const QString &error : {text.error, boxes.error, images.error})
        if (!error.isEmpty() && pdf.error.isEmpty())
            pdf.error = error;
    // pdftotext ends each page with a form feed, so "A", form feed, "B", form feed splits into A,
    // B and an empty piece, which the next step drops.
    pdf.pages = QString::fromUtf8(text.out).split(QLatin1Char('\f'));
    if (!pdf.pages.isEmpty() && pdf.pages.last().trimmed().isEmpty())
        pdf.pages.removeLast();   // after the last page's form feed
    pdf.words = words(boxes.out);
    pdf.imagePages = imagePages(images.out);
    return pdf;
}

}   // namespace

QList<Word> Pdf::wordsOn(int page) const
{
    QList<Word> on;
    for (const Word &w : words)
        if (w.page == page)
            on << w;
    return on;
}

QList<Pdf> print(const QStringList &workbooks, const QString &outDir, int timeoutSeconds)
{
    QDir().mkpath(outDir);
    const QString script = xlsreaders::sourceDir() + QStringLiteral("/tests/xlsreaders/lo_print.py");
    const Output printing =
        run(QStringLiteral("/usr/bin/python3"),
            QStringList{script, outDir, QString::number(timeoutSeconds)} + workbooks, (timeoutSeconds + 60) * 1000);
    QList<Pdf> pdfs;
    for (const QString &workbook : workbooks) {
        // When printing failed, every workbook still gets a Pdf holding just the error, so the
        // result has one entry per workbook in either case.
        if (!printing.error.isEmpty()) {
            Pdf failed;
            failed.error = printing.error;
            pdfs << failed;
            continue;
        }
        // Each PDF is looked for under the workbook's complete base name, so a.b.xls is read as
        // a.b.pdf in outDir.
        pdfs << read(QDir(outDir).filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".pdf")));
    }
    return pdfs;
}

QString unwrapped(const QString &text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    // Removes every whitespace character, line breaks included, so text wrapped differently
    // compares equal.
    return QString(text).remove(space);
}

}   // namespace printed
