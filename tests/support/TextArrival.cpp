/*
 * Brings text into a line edit by the two routes a user has besides typing. One sets the clipboard
 * and sends a Ctrl+V key click; the other sends a drag-enter and then a drop straight to the edit
 * as events.
 */
#include "tests/support/TextArrival.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

void pasteInto(QLineEdit *edit, const QString &text)
{
    QApplication::clipboard()->setText(text);
    // The key click goes through the edit's own key handling, so the edit performs the paste
    // itself.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
}

void dropOn(QLineEdit *edit, const QString &text)
{
    QMimeData data;
    data.setText(text);
    // Two pixels in from the right edge at mid-height lies past the end of any text that fits, so
    // the drop lands at the text's end.
    const QPoint end(edit->width() - 2, edit->height() / 2);
    QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the edit takes the drag";
    // The drop is sent even when the enter was refused, so both expectations report.
    QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    EXPECT_TRUE(drop.isAccepted()) << "the edit takes the drop";
}

}   // namespace testsupport
