#include "equipment/Aviso.h"

#include "app/Modal.h"

void JanelaOK(QWidget *parent, const QString &html)
{
    modal::information(parent, QStringLiteral("   Quelvorn  - Facility Management"), html);
}
