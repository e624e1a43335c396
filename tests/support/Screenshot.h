#pragma once

// Pictures of windows under the offscreen platform, saved under the build
// tree ("screenshots" beside the test programs' folder) to be looked at.

#include <QString>

class QWidget;

namespace testsupport {

// Shows `window` at a screen's size and saves it as screenshots/<name>.png;
// returns the file's path, empty when it could not be written.
QString saveScreenshot(QWidget *window, const QString &name);

}   // namespace testsupport
