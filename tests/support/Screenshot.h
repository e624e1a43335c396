#pragma once

// Pictures of windows under the offscreen platform, saved under the build
// tree ("screenshots" beside the test programs' folder) to be looked at, and
// what a reader of a window cannot read whole.

#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;

namespace testsupport {

// A laptop's screen, 1366 × 768, and what a maximised main window gets of it
// under the desktop's task bar and the window's title bar.
inline constexpr QSize kLaptopScreen(1366, 768);
inline constexpr QSize kLaptopMaximised(1366, 698);

// Shows `window` at a screen's size and saves it as screenshots/<name>.png;
// returns the file's path, empty when it could not be written.
QString saveScreenshot(QWidget *window, const QString &name);
// Saves `window` as it is shown now as screenshots/<name>.png.
QString saveShown(QWidget &window, const QString &name);

// The texts of `window` that cannot be read whole as shown, each as
// "name: text": a label, button, group box title, tab, combo box, spin box or
// an empty edit's hint narrower than its text or clipped by its container;
// the column headers of item views whose text does not fit or lies past the
// list's edge; the visible cells whose text lies past the list's edge, or
// does not fit ("…") and has no tooltip that gives it whole.
QStringList cutTexts(const QWidget &window);

// The item views of `window` scrolled away from their left edge.
QStringList scrolledLists(const QWidget &window);

// The controls of `window` (buttons, edits, combo boxes, item views) that its
// containers clip, outside any scroll area of their own.
QStringList clippedControls(const QWidget &window);

}   // namespace testsupport
