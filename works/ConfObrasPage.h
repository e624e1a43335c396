#pragma once

// The works page of the configuration window ("Conf. vistorias Obras "): the
// works of the installation with filters, age and order, the current work's
// remarks, and the works editor to insert, alter and (service mode) remove.
//
// Hosting it in the configuration window's page 1:
//
//   worksPage = new TConfObrasPage(context, AdvSmoothTabPage1);
//   <page 1 layout>->addWidget(worksPage);
//   - every entry into page 1 (PaginaChanging): worksPage->RefrescarObras().
//     The list stays closed until then.

#include "db/Query.h"
#include "logic/WindowContext.h"
#include "ui_ConfObrasPage.h"

#include <QWidget>

class ListWindowKit;
class TFInsAltObras;

class TConfObrasPage : public QWidget, public Ui::ConfObrasPage {
    Q_OBJECT
public:
    explicit TConfObrasPage(const WindowContext &context, QWidget *parent = nullptr);
    ~TConfObrasPage() override;

    // Rebuilds the works list from the page's choosers and filters and opens it.
    void RefrescarObras();
    // Writes the editor's values into a new work (cIdRegActualObr 0) or the current one.
    void GravarObra(const TFInsAltObras &editor);

    qint32 cIdInstalacaoSel = 0;
    qint32 cIdRegActualObr = 0;
    db::Query MSQObras;   // the works list

public slots:
    void BtInserirObrClick();
    void BtAlterarObrClick();
    void BtRemoverObrClick();

private:
    WindowContext m_context;
    ListWindowKit *m_list = nullptr;
};
