#pragma once

#include <QtGlobal>

// Who works at the desk: the logged-in user and his rights, or service mode.
// The login decides it and the main window owns it until the next login.
struct Session {
    qint32 userId = 0;            // IdRegUtiliz of the logged-in user
    bool administrator = false;   // the user's Estado is 2
    bool serviceMode = false;     // the service password was typed at the last attempt
};
