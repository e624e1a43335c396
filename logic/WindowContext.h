#pragma once

// What every window and page of the system receives when it is created: the
// connection, the installation and scope of the workstation, the session's
// rights, where the program's files are and the program's long runs. The main
// window builds one at each menu dispatch; a window keeps its copy for its
// whole life (changing the installation chooser later does not reach it),
// except that it may read the chooser afresh where its behaviour asks for the
// installation of the moment.
//
//   TFObras::TFObras(const WindowContext &context, QWidget *owner)
//       : QWidget(owner), cIdInstalacaoSel(context.installation.id), MSQObras(context.connection),
//         m_context(context)

#include <QString>
#include <functional>

class LongRuns;

namespace db {
class Connection;
}

// One installation of the chooser: its id and the name the chooser shows.
struct Installation {
    qint32 id = 0;
    QString name;
};

// The program's folder (its templates are in "Relatorios" under it, proposed
// workbook names are placed in it) and the program that opens produced workbooks.
struct ProgramFiles {
    QString folder;               // with a trailing separator
    QString spreadsheetProgram;   // empty: the desktop's opener
};

struct WindowContext {
    db::Connection *connection = nullptr;   // MSLigacaoBD: every query of the window runs on it
    Installation installation;              // the chooser's installation when the window was created
    bool groupMode = false;                 // cModoGrupo
    QString groupName;                      // StGrupo's text (group mode)
    qint32 groupId = 0;                     // cIdGrupo
    bool administrator = false;             // the session's user is an administrator
    qint32 userId = 0;                      // the session's user
    bool serviceMode = false;               // the session is in service mode
    ProgramFiles files;
    LongRuns *longRuns = nullptr;   // the program's one export and one import (logic/LongRuns.h)
    // The chooser's installation at the moment of the call (the reports window
    // binds its queries to it; editors show its name). Empty: `installation`.
    std::function<Installation()> chooser;

    // The chooser's installation now.
    Installation chosenNow() const { return chooser ? chooser() : installation; }
    // In group mode only administrators insert and alter records.
    bool mayInsertAndAlter() const { return !groupMode || administrator; }
};
