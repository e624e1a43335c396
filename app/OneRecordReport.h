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
// question and writes six rows per photograph.

#include "app/AnswerSheet.h"
#include "app/ExportFrame.h"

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

struct Cell {
    int row = 0;
    int col = 0;
    QString value;
};

// Where the two kinds of window differ.
struct Layout {
    std::vector<Cell> header;   // written in this order
    QString notes;              // appended to (63, 3) without its line breaks
    int questionCol = 3;
    int dateCol = 20;
    int answerCol = 26;
    // Equipment: a page break at row 104 when a photo block starts there.
    // Works: a page break right after the last question block, always.
    bool breakAfterQuestions = false;
    // The photo report's rows deleted before saving: the question model rows,
    // the photo heading row and the template rows around it that go with them.
    std::vector<exportframe::RowSpan> photoReportEnd = {{73, 5}};
};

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

// The export members. `member` carries the frame's values (window, template,
// proposed name, empty-source test); the rest is filled here.
exportframe::ExportMember sheetMember(exportframe::ExportMember member, const Layout &layout,
                                      const AnswerSheet &answers);
exportframe::ExportMember photoReportMember(exportframe::ExportMember member, const Layout &layout,
                                            const AnswerSheet &answers, const PhotoList &photos);

// The fills themselves, for the members above and their tests.
void fillSheet(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers);
void fillPhotoReport(exportframe::Run &run, const Layout &layout, const AnswerSheet &answers, const PhotoList &photos);

// The notes as one line: every line break taken out, nothing put between the lines.
QString joinedLines(const QString &text);

}   // namespace onerecord
