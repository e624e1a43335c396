#pragma once

// The one-record workbooks: the inspection sheet of one equipment or work, and
// its photo report (the same sheet followed by one block per photograph). Both
// are export-frame members that never stop at the cancel button; the equipment
// and works windows state their template, header cells and question columns in
// a OneRecordReport and hand over what their screen shows.
//
// Template rows (1-based): the question block is the model pair 73-74, copied
// once per grid row. The sheet writes its questions from row 75; the photo
// report from row 78, then copies the photo heading row 76 below the last
// question and writes six rows per photograph. The photographs start on a new
// page, and a page break goes above any block that would not end on its page.

#include "logic/AnswerSheet.h"
#include "logic/ReportCells.h"
#include "widgets/ExportFrame.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class QImage;
namespace db {
class Query;
}

namespace onerecord {

using reportcells::Cell;
using Layout = reportcells::SheetLayout;

// One photograph of the photo list as last opened on screen.
struct Photo {
    QByteArray bytes;
    QDateTime date;
    QString remark;
    qint64 id = 0;   // IdRegFt, named when the photograph cannot be read
};

// The photo list, walked from its first record to its end. `show` is the
// window's picture control: it gets each photograph the report places, so the
// screen ends on the last one, as it does while the report runs.
struct PhotoList {
    std::function<void()> first;
    std::function<bool()> atEnd;
    std::function<void()> next;
    std::function<Photo()> current;
    std::function<void(const QImage &)> show;
};

// A photo list over a query of photographs (FotoFt, DataFt, ObsFt: FotosVst
// and FotosObr alike), left standing at its end by the report.
PhotoList photosOf(db::Query &photos, std::function<void(const QImage &)> show);

// The notice of the photographs that could not be read, one line each; they
// take no block, and the report is saved without them.
QString skippedPhotosNotice(const QStringList &lines);

// The current record of a window's list (an equipment, a work) and what its
// one-record workbooks take from the screen: the record's cells, asked for
// only while the list has a record, and the answers grid as shown.
struct RecordSource {
    QWidget *window = nullptr;
    db::Query *list = nullptr;
    QString keyField;   // the record's id, in the proposed name
    std::function<Layout()> layout;
    const AnswerSheet *answers = nullptr;
};

// The inspection sheet and the photo report of the current record: the
// template, the proposed name `prefix` + the record's id + "_" + the moment
// "ddmmyyyyhhmmss", and the frame's refusal while the list is empty.
exportframe::ExportMember sheetOf(const RecordSource &source, const QString &templateFile, const QString &prefix);
exportframe::ExportMember photoReportOf(const RecordSource &source, const QString &templateFile, const QString &prefix,
                                        const PhotoList &photos);

// The export members. `member` carries the frame's values (window, template,
// proposed name, empty-source test); the rest is filled here.
exportframe::ExportMember sheetMember(exportframe::ExportMember member, const Layout &layout,
                                      const AnswerSheet &answers);
exportframe::ExportMember photoReportMember(exportframe::ExportMember member, const Layout &layout,
                                            const AnswerSheet &answers, const PhotoList &photos);

// The fills themselves, for the members above and their tests.
void fillSheet(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers);
void fillPhotoReport(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers, const PhotoList &photos);

using reportcells::joinedLines;

}   // namespace onerecord
