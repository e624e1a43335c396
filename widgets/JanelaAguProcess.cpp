/*
 * Builds the buttonless waiting window: title bar only, with the platform's reload icon shown.
 */
#include "widgets/JanelaAguProcess.h"

#include <QStyle>

TFJanelaAguProcess::TFJanelaAguProcess(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setupUi(this);
    Imagem->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48));
}
