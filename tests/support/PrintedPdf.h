#pragma once
// Workbooks as they come out of the printer: LibreOffice prints each to PDF
// (one start for them all) and poppler's tools read the PDFs back, the text of
// each page (pdftotext), every word with its box (pdftotext -bbox) and the page
// of every picture (pdfimages -list). Tests see what a reader of the paper sees:
// texts cut at a cell's edge are missing from the text, glyph sizes are the
// words' heights.
//
//     const QList<printed::Pdf> pdfs = printed::print({book}, outDir);
//     ASSERT_TRUE(pdfs[0].ok()) << pdfs[0].error.toStdString();
//     EXPECT_TRUE(printed::unwrapped(pdfs[0].text()).contains(printed::unwrapped(designation)));

#include <QList>
#include <QString>
#include <QStringList>

namespace printed {

struct Word {
    int page = 0;                                    // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;   // points, from the page's top left corner
    QString text;
    double height() const { return yMax - yMin; }
};

struct Pdf {
    QString error;
    QString path;            // the PDF file
    QStringList pages;       // the text of each page, in the order drawn (a cell's lines together)
    QList<Word> words;       // every word on every page
    QList<int> imagePages;   // the page of each picture, in the order drawn

    bool ok() const { return error.isEmpty(); }
    QString text() const { return pages.join(QLatin1Char('\n')); }
    QList<Word> wordsOn(int page) const;
};

// Prints each workbook to `outDir` as <its name>.pdf and reads the PDFs back, in
// the order given. A harness failure (no LibreOffice, a time-out) is every Pdf's error.
QList<Pdf> print(const QStringList &workbooks, const QString &outDir, int timeoutSeconds = 600);

// A text as it reads however it was wrapped into lines: without white space
// (a long word may have been broken anywhere).
QString unwrapped(const QString &text);

}   // namespace printed
