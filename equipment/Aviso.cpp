#include "equipment/Aviso.h"

#include "app/Globals.h"
#include "app/Main.h"
#include "app/Modal.h"

void JanelaOK(QWidget *parent, const QString &html)
{
    if (FMain) {
        FMain->JanelaOK(html);
        return;
    }
    // A window opened on its own, without the main window (its tests): the
    // same box, straight through the modal seam.
    modal::information(parent, QStringLiteral("   Quelvorn  - Facility Management"), html);
}
