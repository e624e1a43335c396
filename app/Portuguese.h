#pragma once

// The program speaks Portuguese as a user in Portugal expects: Qt's own texts
// (file dialogs, standard buttons, the calendar) from Qt's Portuguese
// translations (Debian qt6-translations-l10n), and dates, month and day names
// from the pt_PT locale. Returns false when none of Qt's Portuguese
// translations is installed (Qt's own dialogs then stay in English).
bool installPortuguese();
