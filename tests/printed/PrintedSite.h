#pragma once

// A site of a year of inspections (the site builder's) whose every workbook
// is made as its window makes it and then printed: the sixteen templates, each
// filled by pressing its button. The site comes in two versions: as built,
// with texts of the usual length, and with every text as long as its column
// allows (memos, which have no limit, 400 characters). The chosen equipment
// and work have twelve photographs of their last inspection.

#include "tests/support/WorkbookKit.h"

#include "tests/support/TestDatabase.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace wbtest {

enum class Texts { Usual, Longest };

// A text of exactly `length` characters, of words (some of them in capitals,
// accented or hyphenated), that begins with `tag` and ends with a word found
// nowhere else, so that a cut text is missed.
QString longText(const QString &tag, int length);

struct Photo {
    QDateTime date;
    QString remark;
};

class PrintedSite {
public:
    explicit PrintedSite(Texts texts);
    ~PrintedSite();

    // The workbook of a template (its file name in "Relatorios"), saved as
    // <folder>/<template's file name>; its path.
    QString make(const QString &templateFile, const QString &folder);

    // The sixteen templates, in the order the windows offer them.
    static QStringList templates();

    // The chosen equipment's and work's photographs, in the order of their photo lists.
    const std::vector<Photo> &equipmentPhotos() const { return m_equipmentPhotos; }
    const std::vector<Photo> &worksPhotos() const { return m_worksPhotos; }
    QString installationName() const { return m_installation; }
    // The site's database, for a test to shape its figures before making a workbook.
    db::Connection &connection() { return m_database.connection(); }

private:
    void lengthenTexts();
    void addPhotos(const QString &table, qint64 owner, const QDateTime &stamp, std::vector<Photo> &photos);
    void press(const QString &templateFile);

    Texts m_texts;
    testsupport::TestDatabase m_database;
    std::unique_ptr<Desk> m_desk;
    QString m_installation;
    qint64 m_equipment = 0;   // of type 1, inspected: its sheet and photo report
    qint64 m_work = 0;        // inspected: its sheet and photo report
    std::vector<Photo> m_equipmentPhotos, m_worksPhotos;
};

}   // namespace wbtest
