#include "app/Portuguese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installPortuguese()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Debian ships Qt's texts in Brazilian Portuguese (qtbase_pt_BR) and an
    // older, smaller European catalogue (qt_pt_PT). The translator installed
    // last is asked first: European wording wins, Brazilian fills the gaps.
    bool any = false;
    for (const char *catalogue : {"qtbase_pt_BR", "qtbase_pt", "qt_pt_PT", "qtbase_pt_PT"}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QString::fromLatin1(catalogue), folder) && QCoreApplication::installTranslator(translator))
            any = true;
        else
            delete translator;
    }
    return any;
}
