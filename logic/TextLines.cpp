#include "logic/TextLines.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>

namespace textlines {

namespace {

// Advance widths of U+0020 to U+007E in DejaVu Sans and DejaVu Sans Bold, in
// thousandths of an em.
constexpr std::array<short, 95> kRegular = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361,  318, 337, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632,
    575, 775, 752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635,  611, 732, 684, 989, 685,
    611, 685, 390, 337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352,  635, 634, 278, 278, 579,
    278, 974, 634, 612, 635, 635, 411, 521, 392, 634, 592, 818, 592, 592,  525, 636, 337, 636, 838,
};
constexpr std::array<short, 95> kBold = {
    348, 456,  521, 838, 696, 1002, 872, 306, 457, 457, 523, 838, 380, 415,  380, 365, 696, 696,  696,
    696, 696,  696, 696, 696, 696,  696, 400, 400, 838, 838, 838, 580, 1000, 774, 762, 734, 830,  683,
    683, 821,  837, 372, 372, 775,  637, 995, 837, 850, 733, 850, 770, 720,  682, 812, 774, 1103, 771,
    724, 725,  457, 365, 457, 838,  500, 500, 675, 716, 593, 716, 678, 435,  716, 712, 343, 343,  665,
    343, 1042, 712, 687, 716, 716,  493, 595, 478, 712, 652, 924, 645, 652,  582, 712, 365, 712,  838,
};
constexpr double kUnknown = 1.0;   // a character outside the tables: as wide as an em

double advance(char32_t c, bool bold)
{
    if (c >= 0x20 && c <= 0x7E)
        return (bold ? kBold : kRegular)[c - 0x20] / 1000.0;
    // An accented letter is as wide as its letter.
    const QString parts = QChar::decomposition(c);
    if (!parts.isEmpty() && parts.at(0).unicode() >= 0x20 && parts.at(0).unicode() <= 0x7E)
        return advance(parts.at(0).unicode(), bold);
    return kUnknown;
}

}   // namespace

double ems(QStringView text, bool bold)
{
    double width = 0;
    for (const uint c : text.toUcs4())
        width += advance(c, bold);
    return width;
}

double digitEms(bool bold)
{
    return advance(U'0', bold);
}

int lines(const QString &text, double lineEms, bool bold)
{
    const double space = advance(U' ', bold);
    int count = 0;
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        ++count;
        double used = 0;
        bool lineEmpty = true;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            double width = ems(word, bold);
            const double needed = lineEmpty ? width : used + space + width;
            if (needed <= lineEms) {
                used = needed;
                lineEmpty = false;
                continue;
            }
            if (!lineEmpty) {   // the word starts the next line
                ++count;
                used = 0;
            }
            // A word longer than the line is broken where the line ends.
            while (width > lineEms && lineEms > 0) {
                ++count;
                width -= lineEms;
            }
            used = width;
            lineEmpty = false;
        }
    }
    return std::max(count, 1);
}

}   // namespace textlines
