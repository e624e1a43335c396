/*
 * Test helpers that save a picture of a window and look through its widgets for text a user could
 * not read whole. saveScreenshot sizes and shows a window, lets pending events run so the layouts
 * settle, and grabs it into a screenshots folder next to the binary's folder. cutTexts walks every
 * visible child, picks a check by widget kind and compares the room each style gives with the
 * width the font metrics need, collecting one line per cut text; item views get a check per cell
 * and header. clippedControls and scrolledLists report controls hidden by their containers and
 * lists scrolled sideways.
 */
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

namespace testsupport {

namespace {

// The folder lies one level above the application's own and is made on first use; mkpath also
// succeeds when it already exists.
QString folder()
{
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../screenshots"));
    QDir().mkpath(path);
    return path;
}

QString nameOf(const QWidget &w)
{
    // The class name stands in when no object name was set, so every finding still names a widget.
    return w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
}

// The width a text takes on one or more lines, an ampersand marking a shortcut.
int textWidth(const QFontMetrics &metrics, const QString &text)
{
    // Qt::TextShowMnemonic makes a single ampersand a shortcut marker with no width, so "&Save"
    // measures like "Save".
    return metrics.boundingRect(QRect(), Qt::TextShowMnemonic, text).width();
}

// The part of `w` its containers leave visible, up to `window`; `scrolled`
// tells whether a scroll area other than `w` itself lies between them.
QRect visiblePart(const QWidget &w, const QWidget &window, bool *scrolled = nullptr)
{
    // Starts as the widget's own rectangle and, at each step up, moves into the parent's
    // coordinates and is cut to the parent's rect; a 100-wide child at x 250 in a 300-wide parent
    // keeps 250 to 299, 50 pixels.
    QRect visible(QPoint(0, 0), w.size());
    for (const QWidget *up = &w; up != &window && up->parentWidget(); up = up->parentWidget()) {
        visible = visible.translated(up->pos()) & up->parentWidget()->rect();
        // A parent whose own parent is a scroll area is that area's viewport, where being cut off
        // is scrolling, so callers do not report such clipping.
        if (scrolled && up != &w && qobject_cast<QAbstractScrollArea *>(up->parentWidget()->parentWidget()))
            *scrolled = true;
    }
    return visible;
}

// The room a button leaves its text: less its picture, or its check mark.
int textRoom(const QAbstractButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    if (qobject_cast<const QCheckBox *>(&button))
        return button.style()->subElementRect(QStyle::SE_CheckBoxContents, &option, &button).width();
    if (qobject_cast<const QRadioButton *>(&button))
        return button.style()->subElementRect(QStyle::SE_RadioButtonContents, &option, &button).width();
    const auto *tool = qobject_cast<const QToolButton *>(&button);
    // Text-under-icon tool buttons stack picture and caption, so only buttons of other styles lose
    // the icon's width from the text's room.
    const bool beside = !button.icon().isNull() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonTextUnderIcon);
    // 4 pixels go to padding, plus 4 more between icon and text: a 100-pixel contents rect with a
    // 16-pixel icon leaves 100 - 4 - 20 = 76.
    return button.contentsRect().width() - 4 - (beside ? button.iconSize().width() + 4 : 0);
}

// A tool button shows its text only when its style says so; a button that
// paints itself in that style fits its caption itself.
bool showsText(const QAbstractButton &button)
{
    const auto *tool = qobject_cast<const QToolButton *>(&button);
    return !button.text().isEmpty() && !(tool && tool->toolButtonStyle() == Qt::ToolButtonIconOnly);
}

// The room an edit's clear button takes from its text.
int clearButtonRoom(const QLineEdit &edit)
{
    // The small icon size plus 8 pixels is taken as the clear button's width, counted only when
    // the button is enabled.
    return edit.isClearButtonEnabled() ? edit.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &edit) + 8 : 0;
}

// Where a text of `size` is drawn in `room` with `alignment`.
QRect textPlace(const QWidget &w, Qt::Alignment alignment, const QSize &size, const QRect &room)
{
    return QStyle::alignedRect(w.layoutDirection(), alignment, size, room);
}

// A cell's alignment as its model gives it (as flags or as a number), left by default.
Qt::Alignment alignmentOf(const QModelIndex &index)
{
    const QVariant given = index.data(Qt::TextAlignmentRole);
    if (given.metaType() == QMetaType::fromType<Qt::Alignment>())
        return given.value<Qt::Alignment>();
    return given.isValid() ? Qt::Alignment(given.toInt()) : Qt::AlignLeft | Qt::AlignVCenter;
}

// A list's cells (those of its shown rows) and column headers: each text lies
// within the list as shown (not past its left or right edge) and fits its
// cell, or, cut with "…", gives its whole text as the cell's tooltip.
void cutCells(const QAbstractItemView &view, QStringList &cut)
{
    const QAbstractItemModel *model = view.model();
    if (!model)
        return;
    const auto *table = qobject_cast<const QTableView *>(&view);
    // The focus frame margin plus one pixel, for both sides; each cell's room is then narrowed by
    // half of this on the left and on the right.
    const int margin = 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    const QRect shown = view.viewport()->rect();
    // Only the rows directly under the root index are checked; children in a tree are not walked.
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row)
        for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
            if (table && (table->isColumnHidden(column) || table->isRowHidden(row)))
                continue;
            const QModelIndex index = model->index(row, column, view.rootIndex());
            const QRect cell = view.visualRect(index);
            const QString text = index.data(Qt::DisplayRole).toString();
            // Rows wholly above or below the viewport are skipped, as vertical scrolling hides
            // them; horizontal placement is judged below.
            if (text.isEmpty() || cell.bottom() < shown.top() || cell.top() > shown.bottom())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view.font());
            const QRect room = cell.adjusted(margin / 2, 0, -margin / 2, 0);
            // Measured in a box as wide as the room and 1 << 20 tall, so with word wrap the text
            // breaks at the room's width and only its height can exceed the room.
            const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                      table && table->wordWrap() ? Qt::TextWordWrap : 0, text);
            // The needed size is limited to the room before placing, so an over-long text is
            // placed as if it filled the cell.
            const QRect drawn = textPlace(view, alignmentOf(index), needed.size().boundedTo(room.size()), room);
            const QString where = QStringLiteral("%1 (%2, %3): %4").arg(nameOf(view)).arg(row).arg(column).arg(text);
            // Text lying past the viewport's left or right edge gets the out-of-list marker;
            // otherwise a text that does not fit is reported only when its tooltip is not the
            // whole text.
            if (drawn.left() < shown.left() || drawn.right() > shown.right())
                cut << where + QStringLiteral(" [fora da lista]");
            else if ((needed.width() > room.width() || needed.height() > room.height())
                     && index.data(Qt::ToolTipRole).toString() != text)
                cut << where + QStringLiteral(" [cortado sem dica]");
        }
    const QHeaderView *header = table ? table->horizontalHeader() : nullptr;
    if (!header || !header->isVisibleTo(&view))
        return;
    const int headerMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int column = 0; column < model->columnCount(view.rootIndex()); ++column) {
        const QString text = model->headerData(column, Qt::Horizontal).toString();
        if (header->isSectionHidden(column) || text.isEmpty())
            continue;
        const QRect section(header->sectionViewportPosition(column), 0, header->sectionSize(column), header->height());
        const QSize needed(textWidth(header->fontMetrics(), text) + headerMargin, header->fontMetrics().height());
        const QRect drawn = textPlace(*header, header->defaultAlignment(), needed, section);
        // A section counts as cut when it is narrower than its text plus both margins, or when its
        // text lies past the viewport's left or right edge.
        if (section.width() < needed.width() || drawn.left() < 0 || drawn.right() >= header->viewport()->width())
            cut << QStringLiteral("%1 (header %2): %3").arg(nameOf(view)).arg(column).arg(text);
    }
}

bool cutTab(const QTabBar &bar, int tab)
{
    const QRect rect = bar.tabRect(tab);
    // Tabs scrolled partly off the bar count as cut, as do tabs with less than 8 pixels beyond
    // their text's width.
    return rect.left() < 0 || rect.right() >= bar.width()
        || rect.width() < textWidth(bar.fontMetrics(), bar.tabText(tab)) + 8;
}

bool cutComboText(const QComboBox &combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    option.frame = combo.hasFrame();
    const QRect field =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    // The edit field, as the style lays out this combo, must be at least 2 pixels wider than the
    // current text's advance.
    return field.width() < combo.fontMetrics().horizontalAdvance(combo.currentText()) + 2;
}

}   // namespace

QString saveScreenshot(QWidget *window, const QString &name)
{
    // Every screenshot is taken at 1280 by 720; processEvents runs the show and layout events
    // first, so the grab holds the laid-out window.
    window->resize(1280, 720);
    window->show();
    QCoreApplication::processEvents();
    return saveShown(*window, name);
}

QString saveShown(QWidget &window, const QString &name)
{
    const QString file = QStringLiteral("%1/%2.png").arg(folder(), name);
    // An empty string means the image could not be saved.
    return window.grab().save(file) ? file : QString();
}

QStringList cutTexts(const QWidget &window)
{
    QStringList cut;
    const auto note = [&cut](const QWidget &w, const QString &text) { cut << nameOf(w) + QStringLiteral(": ") + text; };
    // findChildren returns descendants at every depth, so nested widgets are each checked by their
    // own kind.
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->size().isEmpty())
            continue;
        bool scrolled = false;
        // Clipped only when containers hide part of the widget and no scroll area between them
        // accounts for it.
        const bool clipped = visiblePart(*w, window, &scrolled).size() != w->size() && !scrolled;
        if (const auto *label = qobject_cast<const QLabel *>(w); label && !label->text().isEmpty()) {
            // A wrapping label is short of the height its width needs; a single-line label is
            // narrower than its minimum size hint.
            const bool squeezed = label->wordWrap() ? label->height() < label->heightForWidth(label->width())
                                                    : label->width() < label->minimumSizeHint().width();
            if (squeezed || clipped)
                note(*w, label->text());
        } else if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && showsText(*button)) {
            if (clipped || textRoom(*button) < textWidth(button->fontMetrics(), button->text()))
                note(*w, button->text());
        } else if (const auto *box = qobject_cast<const QGroupBox *>(w); box && !box->title().isEmpty()) {
            if (box->width() < textWidth(box->fontMetrics(), box->title()) + 16)
                note(*w, box->title());
        } else if (const auto *bar = qobject_cast<const QTabBar *>(w)) {
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->isTabVisible(tab) && cutTab(*bar, tab))
                    note(*w, bar->tabText(tab));
        } else if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            if (clipped || cutComboText(*combo))
                note(*w, combo->currentText());
        } else if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
            // A spin box's text lives in its inner line edit, whose contents rect less 4 pixels is
            // the room.
            const QLineEdit *edit = spin->findChild<QLineEdit *>();
            if (clipped
                || (edit && edit->contentsRect().width() - 4 < edit->fontMetrics().horizontalAdvance(edit->text())))
                note(*w, spin->text());
        } else if (const auto *edit = qobject_cast<const QLineEdit *>(w); edit && edit->text().isEmpty()
                   && !edit->placeholderText().isEmpty()
                   && !qobject_cast<const QAbstractSpinBox *>(w->parentWidget())) {
            if (edit->contentsRect().width() - 4 - clearButtonRoom(*edit)
                < edit->fontMetrics().horizontalAdvance(edit->placeholderText()))
                note(*w, edit->placeholderText());
        } else if (const auto *view = qobject_cast<const QAbstractItemView *>(w)) {
            cutCells(*view, cut);
        }
    }
    return cut;
}

QStringList clippedControls(const QWidget &window)
{
    QStringList clipped;
    for (QWidget *w : window.findChildren<QWidget *>()) {
        // Labels, group boxes and tab bars are left out here; only widgets a user clicks, types
        // into or scrolls are checked.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QLineEdit *>(w)
            || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractItemView *>(w) || qobject_cast<QPlainTextEdit *>(w)
            || qobject_cast<QTextEdit *>(w);
        if (!control || !w->isVisibleTo(&window) || w->size().isEmpty())
            continue;
        bool scrolled = false;
        if (visiblePart(*w, window, &scrolled).size() != w->size() && !scrolled)
            clipped << nameOf(*w);
    }
    return clipped;
}

QStringList scrolledLists(const QWidget &window)
{
    QStringList scrolled;
    for (const QAbstractItemView *view : window.findChildren<QAbstractItemView *>()) {
        const QScrollBar *bar = view->horizontalScrollBar();
        // A horizontal bar away from its minimum means the list no longer shows its starting edge.
        if (view->isVisibleTo(&window) && bar->value() != bar->minimum())
            scrolled << nameOf(*view);
    }
    return scrolled;
}

}   // namespace testsupport
