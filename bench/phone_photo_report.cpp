// Peak memory of a photo report with ten photographs as current phones take
// them (8160 x 6120 pixels, some 12 MB of JPEG each): the one-record photo
// report of one extinguisher, from the template to the saved workbook.
// Prints the photographs' size, the peak resident memory (getrusage maxrss)
// before the report (the photographs held as the photo list holds them), once
// they are placed in the workbook and after the report has saved it, and the
// report's time.
//
//   build/bin/phone_photo_report
//
// The photographs are made by a child process, so that the bitmap they are
// encoded from does not count in this process's peak.

#include "sitebuilder/SiteBuilder.h"
#include "widgets/Modal.h"
#include "widgets/OneRecordReport.h"
#include "widgets/WindowedLongRuns.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kPhotos = 10;

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;   // kilobytes on Linux
}

// One phone photograph, written to `file` by a child process.
bool makePhotoInChild(const QString &file)
{
    const pid_t child = fork();
    if (child == 0) {
        QFile out(file);
        const bool ok = out.open(QIODevice::WriteOnly) && out.write(sitebuilder::phonePhoto(1)) > 0;
        out.close();
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}   // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    const QString base = folder.filePath(QStringLiteral("phone.jpg"));
    if (!makePhotoInChild(base)) {
        std::fprintf(stderr, "could not make the photograph\n");
        return 1;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QDir().mkpath(folder.filePath(QStringLiteral("Relatorios")));
    const QDir templates(QCoreApplication::applicationDirPath() + QStringLiteral("/Relatorios"));
    for (const QString &t : templates.entryList({QStringLiteral("*.xls")}))
        QFile::copy(templates.filePath(t), folder.filePath(QStringLiteral("Relatorios/") + t));
    WindowedLongRuns runs;
    WindowContext context;
    context.files = {folder.path() + QLatin1Char('/'), QStringLiteral("/bin/true")};
    context.longRuns = &runs;
    const QString saveAs = folder.filePath(QStringLiteral("relatorio-fotos.xls"));
    QStringList notices;
    modal::setPlayer([&](const modal::Prompt &prompt) -> QVariant {
        if (prompt.kind == modal::Prompt::Kind::Information)
            notices << prompt.text;
        return prompt.kind == modal::Prompt::Kind::SaveFile ? QVariant(saveAs) : QVariant(1);
    });

    QFile in(base);
    in.open(QIODevice::ReadOnly);
    const QByteArray photo = in.readAll();
    std::vector<onerecord::Photo> photos;
    for (int k = 0; k < kPhotos; ++k)
        photos.push_back({sitebuilder::withComment(photo, QByteArray::number(k)),
                          QDateTime(QDate(2026, 12, 1), QTime(9, k)), QStringLiteral("Fotografia %1").arg(k + 1),
                          k + 1});
    std::size_t at = 0;
    double placed = 0;   // the peak once every photograph is placed, before the workbook is saved
    const onerecord::PhotoList list{[&] { at = 0; },
                                    [&] {
                                        if (at < photos.size())
                                            return false;
                                        placed = peakMegabytes();
                                        return true;
                                    },
                                    [&] { ++at; },
                                    [&] { return photos[at]; },
                                    {}};

    AnswerSheet answers;
    answers.loadQuestions({{QStringLiteral("Questão 1"), QStringLiteral("1"), QStringLiteral("1")}});
    answers.reset();
    onerecord::Layout layout;
    layout.header = {{8, 1, QStringLiteral("Instalação 1")}, {50, 1, QStringLiteral("Extintor da entrada")}};
    exportframe::ExportMember frame;
    frame.templateFile = QStringLiteral("EquipRelatFoto.xls");
    frame.namePrefix = QStringLiteral("EQUIP_REL_VST_FT1_");
    frame.sourceIsEmpty = [] { return false; };

    const double before = peakMegabytes();
    QElapsedTimer clock;
    clock.start();
    exportframe::run(onerecord::photoReportMember(frame, layout, answers, list), context);
    const qint64 ms = clock.elapsed();
    const double after = peakMegabytes();
    modal::setPlayer({});

    std::printf("photographs: %d of %.1f MB (8160 x 6120), %.1f MB in all\n", kPhotos, photo.size() / 1e6,
                kPhotos * photo.size() / 1e6);
    std::printf("peak resident memory: %.0f MB before the report, %.0f MB with the photographs placed, %.0f MB "
                "after the report (saved)\n",
                before, placed, after);
    std::printf("report: %lld ms, workbook %.1f MB, %lld notice(s)\n", ms, QFileInfo(saveAs).size() / 1e6,
                qint64(notices.size()));
    return notices.isEmpty() && QFile::exists(saveAs) ? 0 : 1;
}
