/*
 * Wraps the modal seam with fixed captions: JanelaOK and JanelaSimNao use the program's own box,
 * and plainMessage the platform's box captioned with the application name.
 */
#include "widgets/MessageBoxes.h"

#include "widgets/Modal.h"

#include <QCoreApplication>

void JanelaOK(QWidget *parent, const QString &html)
{
    modal::information(parent, QStringLiteral("   Quelvorn  - Facility Management"), html, modal::Look::Program);
}

int JanelaSimNao(QWidget *parent, const QString &html)
{
    return modal::question(parent, QStringLiteral("   Quelvorn  "), html, QStringLiteral("SIM"), QStringLiteral("Não"));
}

void plainMessage(QWidget *parent, const QString &text)
{
    modal::information(parent, QCoreApplication::applicationName(), text);
}
