#pragma once

#include <QString>

class QWidget;

// The program's information box (JanelaOK) for a refusal or a user-input error.
void JanelaOK(QWidget *parent, const QString &html);
