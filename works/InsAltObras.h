#pragma once

#include "logic/WindowContext.h"
#include "ui_InsAltObras.h"

#include <QDialog>
#include <QVariant>

class QButtonGroup;

// The modal works editor. It only collects and validates the values and
// answers 6 ("Gravar") or 7 ("Cancelar"); the works page writes the record.
class TFInsAltObras : public QDialog, public Ui::InsAltObras {
    Q_OBJECT
public:
    // The heading shows the installation the chooser holds at this moment.
    explicit TFInsAltObras(const WindowContext &context, QWidget *owner = nullptr);

    // A date picker's moment: an invalid (null) one shows blank (the picker's first day)
    // and is handed back null, else the picked day at 00:00:00.000.
    static void setMoment(QDateTimeEdit *picker, const QDateTime &moment);
    static QVariant storedMoment(const QDateTimeEdit *picker);

    // RGActivaObr.ItemIndex: 0 "não activa", 1 "activa"; -1 (nothing chosen)
    // for a stored state that is neither, which saving then leaves as it is.
    int active() const;
    void setActive(int value);

public slots:
    void BtGravarClick();

private:
    QButtonGroup *m_active;
};
