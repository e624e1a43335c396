#pragma once

// What a workbook report of the reports window is, without the window: its
// template, the name proposed for it, the header cells, the model rows deleted
// before saving, and the fill that walks its queries into the workbook. The
// window runs a definition through the export frame (reports/ReportRun.h);
// writeReport runs the same definition without a screen.

#include "db/Query.h"
#include "logic/ReportCells.h"
#include "logic/SqlLines.h"

#include <QDate>
#include <QString>
#include <functional>
#include <vector>

namespace xls {
class Workbook;
}

namespace reports {

// The window's query components, shared by its reports: a report sets their
// statements before opening them, and they are closed when it ends.
struct ReportQueries {
    explicit ReportQueries(db::Connection *connection)
        : MSGraf(connection), MSQuest(connection), MSVistorias(connection), MSRoteiros(connection), MSEquip(connection)
    {}
    void closeAll();

    db::Query MSGraf;
    db::Query MSQuest;
    db::Query MSVistorias;
    db::Query MSRoteiros;
    db::Query MSEquip;
};

// What a report's loops see of the run around them.
struct LoopHooks {
    // Shows the progress text and lets pending messages be processed.
    std::function<void(const QString &text)> progress;
    // The cancel flag, polled where the report says.
    std::function<bool()> cancelled;
};

// The installation of the moment: read each time a report binds a query to it.
using InstallationNow = std::function<qint32()>;

struct ReportDefinition {
    QString templateFile;                                 // in "Relatorios"
    QString namePrefix;                                   // the proposed name up to its moment
    bool spacedMoment = true;                             // "dd mm yyyy hh mm ss" in the name, else "ddmmyyyyhhmmss"
    bool twoSheets = false;                               // sheet 1 made active again before saving
    std::vector<reportcells::Cell> header;                // text cells of sheet 1
    std::vector<reportcells::RowSpan> modelRowsDeleted;   // in this order, before saving
    std::function<void(xls::Workbook &book, const LoopHooks &hooks)> fill;
};

// What sets one listing of the window apart from the others.
struct ListingSettings {
    QString templateFile;
    QString namePrefix;
    int titleCol = 1;   // the title (followed by the installation's name) and the day stand in this column
    QString title;
    std::vector<reportcells::RowSpan> modelRowsDeleted;
};
// The loops of a listing, after the header.
using ListingFill = void (*)(xls::Workbook &book, ReportQueries &queries, const InstallationNow &installationNow,
                             const LoopHooks &hooks);
// Every listing of the window is built alike from its arguments at the click.
using ListingBuilder = ReportDefinition (*)(ReportQueries &queries, const QString &installationLabel,
                                            const QDate &today, InstallationNow installationNow);

// A listing of the window: its settings, the header from the installation's
// name and the day, and its loops on the window's queries.
ReportDefinition listingReport(const ListingSettings &settings, ReportQueries &queries,
                               const QString &installationLabel, const QDate &today, InstallationNow installationNow,
                               ListingFill fill);

// The header of the listings: the title in row 1 and the day, "dd.mm.yyyy", in
// row 3, both in column `col`.
std::vector<reportcells::Cell> listingHeader(int col, const QString &title, const QDate &today);

// Writes the header cells as text on the active sheet.
void writeHeader(xls::Workbook &book, const std::vector<reportcells::Cell> &header);

// Without a screen: opens `templatePath`, makes sheet 1 active, writes the
// header, fills (by default without progress or cancel), finishes and saves
// to `target`. Throws xls::Error or db::DbError.
void writeReport(const ReportDefinition &report, const QString &templatePath, const QString &target,
                 const LoopHooks &hooks = {[](const QString &) {}, [] { return false; }});

}   // namespace reports
