// The readers as child processes: python3-xlrd and Apache POI print JSON,
// LibreOffice converts through tests/xlsreaders/lo_convert.py.
#include "XlsReaders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <tuple>

namespace xlsreaders {
namespace {

// The limits are in milliseconds and bound a whole run, from start to exit: two minutes for xlrd
// and four for POI, whose Java start-up and multi-file runs take longer.
constexpr int kXlrdTimeoutMs = 120'000;
constexpr int kPoiTimeoutMs = 240'000;
// lo_convert.py stops LibreOffice itself at its own time-out; this margin only
// catches a Python that hangs.
constexpr int kLibreOfficeMarginMs = 60'000;

// The scripts live in the source tree, PoiDump.class and its class path in the
// build tree.
QString script(const QString &name)
{
    // Builds an absolute path only when sourceDir() is known; with an empty source dir the Job
    // constructor refuses to start, so a relative path never reaches a process.
    return sourceDir() + QStringLiteral("/tests/xlsreaders/") + name;
}

// PoiDump.class and classpath.txt are both looked up in this directory, which is also the first
// entry of the JVM class path.
QString poiClassDir()
{
    return binDir() + QStringLiteral("/xlsreaders");
}

// Every failure raised by this harness carries this prefix. That keeps it apart from an "error" a
// reader reports itself, which workbookFrom and finishLibreOffice pass on unchanged.
QString harnessError(const QString &what)
{
    return QStringLiteral("harness: ") + what;
}

// A started helper process whose whole output is collected at the end.
class Job {
public:
    // Starts the process at once and does not wait, so several jobs can run side by side until
    // finish() is called. When the source tree is unknown, no process is started and finish() only
    // returns the stored error.
    Job(const QString &program, const QStringList &args, int timeoutMs)
        : m_timeoutMs(timeoutMs), m_what(program + QLatin1Char(' ') + args.join(QLatin1Char(' ')))
    {
        // Every helper takes a script or class from the source tree, so an unknown tree fails
        // every job here, java included.
        if (sourceDir().isEmpty()) {
            m_error = harnessError(QStringLiteral("the source tree is unknown: set TARNELO_SOURCE_DIR"));
            return;
        }
        m_process.setProgram(program);
        m_process.setArguments(args);
        m_process.start();
    }

    // Waits for the end; the output on success, else an empty array and error().
    QByteArray finish()
    {
        // An error from the constructor, or from an earlier finish(), makes this return empty
        // without touching the process again.
        if (!m_error.isEmpty())
            return {};
        // A program that cannot be found or executed is caught here with QProcess's own reason,
        // before the long wait for the process to end.
        if (!m_process.waitForStarted(30'000)) {
            m_error =
                harnessError(QStringLiteral("cannot start ") + m_what + QStringLiteral(": ") + m_process.errorString());
            return {};
        }
        // On a time-out the process is killed and given five seconds to be reaped, so no child
        // outlives the test. Whatever it had printed is then thrown away.
        if (!m_process.waitForFinished(m_timeoutMs)) {
            m_process.kill();
            m_process.waitForFinished(5'000);
            m_error = harnessError(QStringLiteral("time-out: ") + m_what);
            return {};
        }
        // A crash and a non-zero exit count alike as failures. Only stderr goes into the message;
        // stdout is dropped.
        if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
            m_error = harnessError(m_what + QStringLiteral(" failed: ")
                                   + QString::fromUtf8(m_process.readAllStandardError()));
            return {};
        }
        // Standard output is read only once the process has exited cleanly, so callers get either
        // the whole output or nothing.
        return m_process.readAllStandardOutput();
    }

    QString error() const { return m_error; }

private:
    // Owned by value, so destroying the Job destroys the QProcess along with its child.
    QProcess m_process;
    int m_timeoutMs;
    QString m_what;
    QString m_error;
};

// With Detail::ValuesOnly, the flag goes before the path, as xlrd_dump.py expects: script,
// optional flag, then the file.
std::unique_ptr<Job> startXlrd(const QString &path, Detail detail)
{
    QStringList args{script(QStringLiteral("xlrd_dump.py"))};
    if (detail == Detail::ValuesOnly)
        args << QStringLiteral("--values-only");
    return std::make_unique<Job>(QStringLiteral("/usr/bin/python3"), args << path, kXlrdTimeoutMs);
}

// All paths go to one JVM, which prints one object for a single file or an array for several;
// finishPoi tells the two apart.
std::unique_ptr<Job> startPoi(const QStringList &paths, Detail detail)
{
    QFile classPath(poiClassDir() + QStringLiteral("/classpath.txt"));
    QString jars;
    // A missing or unreadable classpath.txt leaves jars empty, and the class path is then just the
    // class directory followed by a bare ':'.
    if (classPath.open(QIODevice::ReadOnly))
        jars = QString::fromUtf8(classPath.readAll()).trimmed();
    // A short-lived JVM: the client compiler and the serial collector start fastest.
    QStringList args{QStringLiteral("-XX:TieredStopAtLevel=1"), QStringLiteral("-XX:+UseSerialGC"),
                     QStringLiteral("-cp"), poiClassDir() + QLatin1Char(':') + jars, QStringLiteral("PoiDump")};
    if (detail == Detail::ValuesOnly)
        args << QStringLiteral("--values-only");
    return std::make_unique<Job>(QStringLiteral("java"), args + paths, kPoiTimeoutMs);
}

QList<int> intList(const QJsonValue &v)
{
    QList<int> out;
    for (const QJsonValue &x : v.toArray())
        out.append(x.toInt());
    return out;
}

// Anything other than exactly four integers becomes a default Merge. Anchors use the same shape,
// so a shape without an "anchor" gets the default too.
Merge mergeFrom(const QJsonValue &v)
{
    const QList<int> m = intList(v);
    if (m.size() != 4)
        return {};
    return {m[0], m[1], m[2], m[3]};
}

// Missing keys read as 0, false or empty. xf, fontColour, objectType and anchorType read as -1
// instead, so absent stays distinct from a real index of 0.
Cell cellFrom(const QJsonObject &o)
{
    Cell c;
    c.row = o[QLatin1String("r")].toInt();
    c.col = o[QLatin1String("c")].toInt();
    c.type = o[QLatin1String("t")].toString();
    c.value = o[QLatin1String("v")];
    c.formula = o[QLatin1String("f")].toString();
    c.xf = o[QLatin1String("xf")].toInt(-1);
    c.fontColour = o[QLatin1String("fontColour")].toInt(-1);
    c.bold = o[QLatin1String("bold")].toBool();
    c.boldFlag = o[QLatin1String("boldFlag")].toBool();
    c.italic = o[QLatin1String("italic")].toBool();
    c.fontHeight = o[QLatin1String("fontHeight")].toInt();
    c.fontName = o[QLatin1String("fontName")].toString();
    c.numberFormat = o[QLatin1String("numberFormat")].toString();
    c.fillPattern = o[QLatin1String("fillPattern")].toInt();
    c.fillColour = o[QLatin1String("fillColour")].toInt();
    c.borders = intList(o[QLatin1String("borders")]);
    c.hAlign = o[QLatin1String("hAlign")].toInt();
    return c;
}

Shape shapeFrom(const QJsonObject &o)
{
    Shape s;
    s.kind = o[QLatin1String("kind")].toString();
    s.objectType = o[QLatin1String("objectType")].toInt(-1);
    s.anchor = mergeFrom(o[QLatin1String("anchor")]);
    s.offsets = intList(o[QLatin1String("offsets")]);
    s.anchorType = o[QLatin1String("anchorType")].toInt(-1);
    s.mime = o[QLatin1String("mime")].toString();
    s.size = o[QLatin1String("size")].toInt();
    s.sha1 = o[QLatin1String("sha1")].toString();
    s.spid = o[QLatin1String("spid")].toInt();
    return s;
}

// Every list is taken from the JSON in the reader's own order. Only merges and row breaks are
// sorted, since compareSheets tests those two with plain equality.
Sheet sheetFrom(const QJsonObject &o)
{
    Sheet s;
    s.name = o[QLatin1String("name")].toString();
    for (const QJsonValue &c : o[QLatin1String("cells")].toArray())
        s.cells.append(cellFrom(c.toObject()));
    for (const QJsonValue &m : o[QLatin1String("merges")].toArray())
        s.merges.append(mergeFrom(m));
    // Sorted by first row, then first column, then last row and last column. Ranges (0,0,1,1) and
    // (0,0,0,2) therefore always come in that order, whatever order the reader printed them in.
    std::sort(s.merges.begin(), s.merges.end(), [](const Merge &a, const Merge &b) {
        return std::tie(a.firstRow, a.firstCol, a.lastRow, a.lastCol)
            < std::tie(b.firstRow, b.firstCol, b.lastRow, b.lastCol);
    });
    for (const QJsonValue &v : o[QLatin1String("rows")].toArray()) {
        const QJsonObject r = v.toObject();
        s.rows.append({r[QLatin1String("r")].toInt(), r[QLatin1String("height")].toInt(),
                       r[QLatin1String("custom")].toBool(), r[QLatin1String("hidden")].toBool()});
    }
    for (const QJsonValue &v : o[QLatin1String("columns")].toArray())
        s.columnWidths.insert(v[QLatin1String("c")].toInt(), v[QLatin1String("width")].toInt());
    s.rowBreaks = intList(o[QLatin1String("rowBreaks")]);
    std::sort(s.rowBreaks.begin(), s.rowBreaks.end());
    s.active = o[QLatin1String("active")].toBool();
    s.selected = o[QLatin1String("selected")].toBool();
    s.header = o[QLatin1String("header")].toString();
    s.footer = o[QLatin1String("footer")].toString();
    for (const QJsonValue &v : o[QLatin1String("shapes")].toArray())
        s.shapes.append(shapeFrom(v.toObject()));
    // Only the number of chart entries is kept, not what they hold.
    s.charts = int(o[QLatin1String("charts")].toArray().size());
    const QJsonObject dg = o[QLatin1String("dg")].toObject();
    s.dgId = dg[QLatin1String("dgId")].toInt();
    s.dgShapes = dg[QLatin1String("shapes")].toInt();
    s.dgLastSpid = dg[QLatin1String("lastSpid")].toInt();
    return s;
}

// A top-level "error" means the reader could not open the file. The workbook then carries that
// message and no sheets, and nothing else is read.
Workbook workbookFrom(const QString &reader, const QJsonObject &o)
{
    Workbook w;
    w.reader = reader;
    if (o.contains(QLatin1String("error"))) {
        w.error = o[QLatin1String("error")].toString();
        return w;
    }
    w.activeSheet = o[QLatin1String("activeSheet")].toInt(-1);
    w.xfCount = o[QLatin1String("xfCount")].toInt();
    for (const QJsonValue &v : o[QLatin1String("sheets")].toArray())
        w.sheets.append(sheetFrom(v.toObject()));
    for (const QJsonValue &v : o[QLatin1String("pictureData")].toArray()) {
        w.pictureData.append(v[QLatin1String("mime")].toString());
        w.pictureHashes.append(v[QLatin1String("sha1")].toString());
    }
    // Each defined name is stored as "name=refersTo", so two readers' names compare as plain
    // strings.
    for (const QJsonValue &v : o[QLatin1String("names")].toArray())
        w.names.append(v[QLatin1String("name")].toString() + QLatin1Char('=')
                       + v[QLatin1String("refersTo")].toString());
    const QJsonObject dgg = o[QLatin1String("dgg")].toObject();
    w.spidMax = dgg[QLatin1String("spidMax")].toInt();
    w.shapesSaved = dgg[QLatin1String("shapesSaved")].toInt();
    w.drawingsSaved = dgg[QLatin1String("drawingsSaved")].toInt();
    // Each cluster is a two-element array stored as a pair; officeArtProblems compares its first
    // element with a drawing's dgId.
    for (const QJsonValue &c : dgg[QLatin1String("clusters")].toArray())
        w.idClusters.append({c[0].toInt(), c[1].toInt()});
    const QJsonObject palette = o[QLatin1String("palette")].toObject();
    // JSON object keys are strings, so palette indices go through toInt(); a key that is not a
    // number becomes 0.
    for (auto it = palette.begin(); it != palette.end(); ++it)
        w.palette.insert(it.key().toInt(), intList(it.value()));
    return w;
}

// Gives a workbook holding only the reader name and an error, so a failed run still has the same
// shape as a successful one.
Workbook failed(const QString &reader, const QString &error)
{
    Workbook w;
    w.reader = reader;
    w.error = error;
    return w;
}

// Reading a job's error is only meaningful after finish(), so finish() is called first.
Workbook finishXlrd(Job &job)
{
    const QByteArray out = job.finish();
    if (!job.error().isEmpty())
        return failed(QStringLiteral("xlrd"), job.error());
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
    if (!doc.isObject())
        return failed(QStringLiteral("xlrd"),
                      harnessError(QStringLiteral("xlrd_dump.py printed no JSON: ") + err.errorString()));
    return workbookFrom(QStringLiteral("xlrd"), doc.object());
}

// Always returns exactly `files` workbooks. When the run or the parse fails, the same error is
// copied into each one, so callers may index by the position of the path.
QList<Workbook> finishPoi(Job &job, qsizetype files)
{
    const QByteArray out = job.finish();
    QString error = job.error();
    QJsonArray all;
    if (error.isEmpty()) {
        QJsonParseError err;
        const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
        // One file must come back as an object, several as an array of exactly that length. An
        // array of the wrong length is treated as unparsable and fails every file.
        if (files == 1 && doc.isObject())
            all.append(doc.object());
        else if (doc.isArray() && doc.array().size() == files)
            all = doc.array();
        else
            error = harnessError(QStringLiteral("PoiDump printed no JSON: ") + err.errorString());
    }
    QList<Workbook> books;
    for (qsizetype i = 0; i < files; ++i)
        books.append(error.isEmpty() ? workbookFrom(QStringLiteral("poi"), all[i].toObject())
                                     : failed(QStringLiteral("poi"), error));
    return books;
}

// ---- LibreOffice ---------------------------------------------------------

QList<QStringList> parseCsv(const QString &text)
{
    // A minimal CSV reader: quoted fields may hold commas, newlines and doubled quotes, and
    // carriage returns outside quotes are dropped. For example, a,"b,""c"""\n gives one row, [a,
    // b,"c"].
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        any = true;
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                // Inside quotes a doubled quote is one literal quote, and both characters are
                // consumed; a single quote ends the quoted part.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"')) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (ch == QLatin1Char('\n')) {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            // any records whether the current line has any characters. Text ending in '\n' adds no
            // empty row, while a last line without '\n' is still kept.
            any = false;
        } else if (ch != QLatin1Char('\r')) {
            field += ch;
        }
    }
    if (any) {
        row.append(field);
        rows.append(row);
    }
    return rows;
}

// An unreadable or missing file reads as empty text, which parseCsv turns into no rows at all.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The temporary directory must stay alive until finishLibreOffice has read the files the script
// wrote into it. Holding it here ties its lifetime to that of the job.
struct LibreOfficeJob {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Job> job;
    Pdf pdf = Pdf::Make;
};

LibreOfficeJob startLibreOffice(const QString &path, Pdf pdf, int timeoutSeconds)
{
    LibreOfficeJob lo;
    // The XXXXXX is filled in by QTemporaryDir, so parallel runs each get their own directory.
    lo.dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tarnelo-lo-XXXXXX"));
    QStringList args{script(QStringLiteral("lo_convert.py"))};
    if (pdf == Pdf::Skip)
        args << QStringLiteral("--no-pdf");
    args << path << lo.dir->path() << QString::number(timeoutSeconds);
    // The script receives the limit in seconds and stops LibreOffice itself; the outer limit adds
    // the margin. For example, 240 s gives 240000 + 60000 = 300000 ms.
    lo.job =
        std::make_unique<Job>(QStringLiteral("/usr/bin/python3"), args, timeoutSeconds * 1000 + kLibreOfficeMarginMs);
    lo.pdf = pdf;
    return lo;
}

// Any failure of the tool, including a time-out after 60 s, yields an empty string rather than an
// error.
QString runTool(const QString &program, const QStringList &args)
{
    Job job(program, args, 60'000);
    const QByteArray out = job.finish();
    return job.error().isEmpty() ? QString::fromUtf8(out) : QString();
}

LibreOfficeView finishLibreOffice(LibreOfficeJob &lo)
{
    LibreOfficeView view;
    // The returned bytes are unused: the script reports through files in the temporary directory,
    // not through stdout.
    lo.job->finish();
    if (!lo.job->error().isEmpty()) {
        view.error = lo.job->error();
        return view;
    }
    const QString dir = lo.dir->path();
    QJsonParseError err;
    // info.json is read only after the job has ended successfully. A missing file reads as empty
    // text, which fails to parse and is reported with the parser's reason.
    const QJsonDocument doc = QJsonDocument::fromJson(readText(dir + QStringLiteral("/info.json")).toUtf8(), &err);
    if (!doc.isObject()) {
        view.error = harnessError(QStringLiteral("lo_convert.py wrote no info.json: ") + err.errorString());
        return view;
    }
    const QJsonObject info = doc.object();
    if (info.contains(QLatin1String("error"))) {
        view.error = info[QLatin1String("error")].toString();
        return view;
    }
    const QJsonArray sheets = info[QLatin1String("sheets")].toArray();
    // CSV files are matched to sheets by their position in info.json: sheet 0 reads values-0.csv
    // and shown-0.csv. A missing CSV simply leaves that sheet's rows empty.
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        const QJsonObject o = sheets[i].toObject();
        LibreOfficeSheet s;
        s.name = o[QLatin1String("name")].toString();
        s.values = parseCsv(readText(dir + QStringLiteral("/values-%1.csv").arg(i)));
        s.shown = parseCsv(readText(dir + QStringLiteral("/shown-%1.csv").arg(i)));
        for (const QJsonValue &c : o[QLatin1String("charts")].toArray())
            s.charts.append(c.toString());
        for (const QJsonValue &v : o[QLatin1String("shapes")].toArray()) {
            const QJsonObject sh = v.toObject();
            const QList<int> anchor = intList(sh[QLatin1String("anchor")]);
            const QList<int> pos = intList(sh[QLatin1String("position")]);
            const QList<int> size = intList(sh[QLatin1String("size")]);
            LibreOfficeShape shape;
            shape.type = sh[QLatin1String("type")].toString();
            // An anchor, or a position and size, that lacks two numbers each leaves the shape's
            // defaults untouched rather than failing the sheet.
            if (anchor.size() == 2) {
                shape.anchorRow = anchor[0];
                shape.anchorCol = anchor[1];
            }
            if (pos.size() == 2 && size.size() == 2) {
                shape.x = pos[0];
                shape.y = pos[1];
                shape.width = size[0];
                shape.height = size[1];
            }
            s.shapes.append(shape);
        }
        for (const QJsonValue &v : o[QLatin1String("rows")].toArray()) {
            s.rowHeights.insert(v[QLatin1String("r")].toInt(), v[QLatin1String("height")].toInt());
            s.manualHeights.insert(v[QLatin1String("r")].toInt(), v[QLatin1String("manual")].toBool());
        }
        view.sheets.append(s);
    }
    // With Pdf::Skip, no PDF was asked for, so its absence is not an error.
    if (lo.pdf == Pdf::Skip)
        return view;
    const QString pdf = dir + QStringLiteral("/workbook.pdf");
    if (!QFile::exists(pdf)) {
        view.error = QStringLiteral("LibreOffice wrote no PDF");
        return view;
    }
    view.pdfText = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // pdftotext ends each page with a form feed, so their count is the page count. If the tool
    // fails, the text is empty and the count is 0.
    view.pdfPages = int(view.pdfText.count(QLatin1Char('\f')));
    // pdfimages -list: two header lines, then one line per image.
    const QStringList images = runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf})
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two header lines are subtracted from the listing, clamped at zero: a failed run gives 0, and
    // three lines give 1 image.
    view.pdfImages = std::max(0, int(images.size()) - 2);
    return view;
}

}   // namespace

// The environment variable overrides the test binary's own directory whenever it is set and not
// empty.
QString binDir()
{
    const QString fromEnv = QString::fromLocal8Bit(qgetenv("TARNELO_BIN_DIR"));
    return fromEnv.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnv;
}

QString sourceDir()
{
    const QString fromEnv = QString::fromLocal8Bit(qgetenv("TARNELO_SOURCE_DIR"));
    if (!fromEnv.isEmpty())
        return fromEnv;
    // The cache lookup runs once per process and its result is kept, even when empty. The
    // environment variable, though, is read again on every call and always wins.
    static const QString fromCache = [] {
        // The build tree is taken to be the parent of binDir(), and the source path comes from the
        // line starting with the key; the rest of that line is the value.
        QFile cache(binDir() + QStringLiteral("/../CMakeCache.txt"));
        const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
        if (cache.open(QIODevice::ReadOnly))
            while (!cache.atEnd()) {
                const QByteArray line = cache.readLine().trimmed();
                if (line.startsWith(key))
                    return QString::fromLocal8Bit(line.mid(key.size()));
            }
        return QString();
    }();
    return fromCache;
}

Workbook readWithXlrd(const QString &path, Detail detail)
{
    return finishXlrd(*startXlrd(path, detail));
}

Workbook readWithPoi(const QString &path, Detail detail)
{
    // value(0) is safe: finishPoi returns one workbook per path, so a single path always gives one
    // entry.
    return readWithPoi(QStringList{path}, detail).value(0);
}

QList<Workbook> readWithPoi(const QStringList &paths, Detail detail)
{
    // With no paths, no JVM is started at all.
    if (paths.isEmpty())
        return {};
    return finishPoi(*startPoi(paths, detail), paths.size());
}

LibreOfficeView convertWithLibreOffice(const QString &path, Pdf pdf, int timeoutSeconds)
{
    LibreOfficeJob lo = startLibreOffice(path, pdf, timeoutSeconds);
    return finishLibreOffice(lo);
}

// All three processes run at once, and each is then collected in turn. LibreOffice always gets 240
// s here, whatever limit convertWithLibreOffice would take.
AllReaders readWithAll(const QString &path, Detail detail, Pdf pdf)
{
    // LibreOffice takes longest: start it first, let the others run meanwhile.
    LibreOfficeJob lo = startLibreOffice(path, pdf, 240);
    auto xlrd = startXlrd(path, detail);
    auto poi = startPoi({path}, detail);
    AllReaders all;
    // The finishes are sequential, but the processes already run in parallel, so the total wait is
    // about that of the slowest reader.
    all.xlrd = finishXlrd(*xlrd);
    all.poi = finishPoi(*poi, 1).value(0);
    all.libreOffice = finishLibreOffice(lo);
    return all;
}

}   // namespace xlsreaders
