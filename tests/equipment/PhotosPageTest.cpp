// The photos page of the equipment window on each database: which photos it
// lists, which it shows, the navigation and the viewer.

#include "ScreensFixture.h"
#include "logic/PhotoImage.h"
#include "logic/PhotoList.h"
#include "sitebuilder/SiteBuilder.h"
#include "tests/support/ListColumn.h"
#include "widgets/PaginaFotos.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace screenstest {
namespace {

using testrows::at;

// Each helper reaches the window through page(), which dereferences the window that open() made,
// so these helpers may only be called after open().
class PhotosPage : public ScreensTest {
protected:
    // Inserts one equipment whose last inspection is lastInspection and returns its id for photo()
    // to use as owner; a null QVariant gives an equipment with no inspection at all.
    qint64 equip(const QString &code, const QVariant &lastInspection)
    {
        testrows::EquipRow row;
        row.lastInspection = lastInspection;
        row.code = code;
        row.designation = QStringLiteral("Extintor ") + code;
        return testrows::addEquip(connection(), row);
    }

    // Stores one photo row in FotosVst under owner. Whether the page lists it by default depends
    // on stamp matching the owner's last inspection.
    void photo(qint64 owner, const QDateTime &stamp, const QString &remark, const QByteArray &bytes)
    {
        testrows::addPhoto(connection(), QStringLiteral("FotosVst"), owner, stamp, bytes, remark);
    }

    TPaginaFotos &page() { return *window->photosPage; }

    // The ObsFt remark of every row in the page's photo set, in the set's order. Tests name each
    // photo by its remark, so this is the list they compare.
    QStringList listed() { return testrows::column(page().MSFotosVst, QStringLiteral("ObsFt")); }
    // The remark of the row the photo set stands on, which the navigation buttons move.
    QString current() { return page().MSFotosVst.asString(QStringLiteral("ObsFt")); }
    // A photo as the page shows it: scaled to the screen at most.
    static QImage decoded(const QByteArray &bytes) { return photo::decode(bytes, photo::screenBox()).image; }
    // The picture shown, or a null image while the picture control is hidden.
    QImage shown() { return page().FotoCtrl->isVisible() ? page().FotoCtrl->image() : QImage(); }
};

// Six photos share one owner: four are stamped exactly at the last inspection, one a millisecond
// later and one earlier. The default list keeps only the four whose stamp equals the inspection to
// the millisecond, in insertion order, and shows the first one.
TEST_P(PhotosPage, ListsTheLastInspectionsPhotosAndShowsOnlyDecodablePictures)
{
    const QDateTime last = at(2024, 5, 7, 10, 42, 13, 123);
    const qint64 e = equip(QStringLiteral("EXT-1"), last);
    const QByteArray a = sitebuilder::photo(1), d = sitebuilder::photo(2);
    photo(e, last, QStringLiteral("a"), a);
    // b is a's first four bytes and c is 300 filler bytes, so neither decodes, and the page must
    // hide the picture while either is current.
    photo(e, last, QStringLiteral("b: 4 bytes"), a.left(4));
    photo(e, last, QStringLiteral("c: no JPEG"), QByteArray(300, 'z'));
    photo(e, last, QStringLiteral("d"), d);
    // One millisecond past the inspection is enough to keep e out of the default list; it appears
    // only once all photos are asked for.
    photo(e, last.addMSecs(1), QStringLiteral("e: +1 ms"), a);
    photo(e, at(2023, 11, 2, 9, 0), QStringLiteral("f: earlier"), d);

    open(1);
    ASSERT_TRUE(enter(TFExtintores::PagePhotos));
    // isVisible is false for every child of a hidden window, so shown() would report a null image
    // for every photo until this call.
    window->show();
    EXPECT_EQ(listed(), (QStringList{"a", "b: 4 bytes", "c: no JPEG", "d"}));
    EXPECT_EQ(shown(), decoded(a));

    // Each move shows its photo or hides the picture.
    const struct {
        QPushButton *button;
        QString current;
        QByteArray picture;   // empty: hidden
    } moves[] = {
        {page().BtSeguinteFoto, "b: 4 bytes", {}}, {page().BtSeguinteFoto, "c: no JPEG", {}},
        {page().BtSeguinteFoto, "d", d},           {page().BtAnteriorFoto, "c: no JPEG", {}},
        {page().BtPrimeiroReFoto, "a", a},         {page().BtUltimoFoto, "d", d},
        {page().BtSeguinteFoto, "d", d},
    };
    // The steps run in order from a: next to b, next to c, next to d, back to c, first to a, last
    // to d. A further next on the last photo leaves the set on d.
    for (const auto &m : moves) {
        m.button->click();
        EXPECT_EQ(current(), m.current) << m.button->objectName().toStdString();
        EXPECT_EQ(shown(), decoded(m.picture)) << m.current.toStdString();
        // After every move the grid's current row must match the set's record number, so the grid
        // and the picture never point at different photos.
        EXPECT_EQ(page().DBGridHist->currentIndex().row(), page().MSFotosVst.recNo());
    }

    // Every click on the box and on refresh reloads the list and goes to its first photo.
    const QStringList all{"a", "b: 4 bytes", "c: no JPEG", "d", "e: +1 ms", "f: earlier"};
    // The checkbox switches between all photos and the last inspection's photos, and refresh keeps
    // the current choice. So the rows go: all, all again, back to the four, the four again.
    const struct {
        QAbstractButton *button;
        QStringList listed;
    } reloads[] = {
        {page().CBVisTdsFotos, all},
        {page().BtRefrescarFoto, all},
        {page().CBVisTdsFotos, {"a", "b: 4 bytes", "c: no JPEG", "d"}},
        {page().BtRefrescarFoto, {"a", "b: 4 bytes", "c: no JPEG", "d"}},
    };
    for (const auto &r : reloads) {
        // Starting each step from the last photo makes the return to a after the reload
        // observable.
        page().BtUltimoFoto->click();
        r.button->click();
        EXPECT_EQ(listed(), r.listed) << r.button->objectName().toStdString();
        EXPECT_EQ(current(), "a");
        EXPECT_EQ(shown(), decoded(a));
    }
    // No photo may raise a message to the user, whether it decodes or not.
    EXPECT_EQ(messages, QStringList());
    screenshot(QStringLiteral("photos_page"));
}

// The fixture answers the viewer by exporting its photograph, so viewerPhotos holds the stored
// bytes of a, not the picture scaled for the screen.
TEST_P(PhotosPage, ADoubleClickOpensTheViewerOnTheShownPhotoOnly)
{
    const QDateTime last = at(2024, 5, 7, 10, 0);
    const qint64 e = equip(QStringLiteral("EXT-1"), last);
    const QByteArray a = sitebuilder::photo(5);
    photo(e, last, QStringLiteral("a"), a);
    // b is four bytes that the page cannot show, so moving to it hides the picture.
    photo(e, last, QStringLiteral("b"), QByteArrayLiteral("\xFF\xD8\xFF\xE0"));

    open(1);
    window->resize(1280, 720);
    window->show();
    ASSERT_TRUE(enter(TFExtintores::PagePhotos));
    // Lets the pending show and layout events run, so the picture's geometry is settled before its
    // centre is mapped.
    QCoreApplication::processEvents();
    QWidget *picture = page().FotoCtrl;
    // Keeps the picture's centre in the frame's coordinates, so the same spot can still be aimed
    // at once the picture is hidden.
    const QPoint middle = picture->mapTo(page().MolduraFoto, picture->rect().center());
    QTest::mouseDClick(picture, Qt::LeftButton, {}, picture->rect().center());
    EXPECT_EQ(viewerPhotos, QList<QByteArray>{a});

    // Where the picture was, nothing answers while it is hidden.
    page().BtSeguinteFoto->click();
    ASSERT_FALSE(picture->isVisible());
    // If a double-click on the frame where the picture stood opened a viewer, viewerPhotos would
    // grow past one.
    QTest::mouseDClick(page().MolduraFoto, Qt::LeftButton, {}, middle);
    EXPECT_EQ(viewerPhotos.size(), 1);
}

// Photos follow the equipment the list stood on when the photos page was entered. Later moves in
// the equipment list do not change them.
TEST_P(PhotosPage, BelongsToTheEquipmentCurrentWhenThePageWasEntered)
{
    const QByteArray one = sitebuilder::photo(1), two = sitebuilder::photo(2);
    const QDateTime first = at(2024, 5, 7, 10, 0), second = at(2024, 5, 8, 11, 0);
    photo(equip(QStringLiteral("EXT-1"), first), first, QStringLiteral("do primeiro"), one);
    photo(equip(QStringLiteral("EXT-2"), second), second, QStringLiteral("do segundo"), two);
    // This equipment has no last inspection, so its photo appears only when all photos are asked
    // for.
    const qint64 never = equip(QStringLiteral("EXT-3"), QVariant());
    photo(never, at(2024, 1, 1, 8, 0), QStringLiteral("sem vistoria"), one);

    open(1);
    const struct {
        QString code;
        QStringList listed;
        QStringList listedAll;
    } cases[] = {
        {"EXT-3", {}, {"sem vistoria"}},   // never inspected: nothing by default
        {"EXT-1", {"do primeiro"}, {"do primeiro"}},
        {"EXT-2", {"do segundo"}, {"do segundo"}},
    };
    // Each case locates the equipment on the list page and enters the photos page. It then checks
    // the default list and the full list, and clicks the box a second time so the next case starts
    // from the default.
    for (const auto &c : cases) {
        ASSERT_TRUE(enter(TFExtintores::PageList));
        ASSERT_TRUE(window->MSEquip.locate(QStringLiteral("CodEquip"), c.code));
        ASSERT_TRUE(enter(TFExtintores::PagePhotos));
        EXPECT_EQ(listed(), c.listed) << c.code.toStdString();
        // The picture control is hidden exactly when the default list is empty.
        EXPECT_EQ(page().FotoCtrl->isHidden(), c.listed.isEmpty());
        page().CBVisTdsFotos->click();
        EXPECT_EQ(listed(), c.listedAll) << c.code.toStdString();
        page().CBVisTdsFotos->click();
    }
    // Moving in the equipment list does not reload the photos; entering the page does.
    ASSERT_TRUE(window->MSEquip.locate(QStringLiteral("CodEquip"), QStringLiteral("EXT-1")));
    // The list still holds EXT-2's photo from the last case entered, even though the equipment
    // list now stands on EXT-1.
    EXPECT_EQ(listed(), QStringList{"do segundo"});
    ASSERT_TRUE(enter(TFExtintores::PageList));
    ASSERT_TRUE(enter(TFExtintores::PagePhotos));
    EXPECT_EQ(listed(), QStringList{"do primeiro"});
}

// A phone's 50-megapixel photograph is shown, decoded only as far as the
// screen; a decompression bomb beside it stays hidden, and neither is reported.
TEST_P(PhotosPage, ShowsAPhonesPhotographAndHidesABomb)
{
    const QDateTime last = at(2024, 5, 7, 10, 0);
    const qint64 e = equip(QStringLiteral("EXT-1"), last);
    photo(e, last, QStringLiteral("telemóvel"), sitebuilder::phonePhoto(2));
    photo(e, last, QStringLiteral("bomba"), sitebuilder::decompressionBomb());

    open(1);
    window->resize(1280, 720);
    window->show();
    ASSERT_TRUE(enter(TFExtintores::PagePhotos));
    ASSERT_EQ(current(), QStringLiteral("telemóvel"));
    const QImage picture = shown();
    ASSERT_FALSE(picture.isNull());
    // Scaling 8160 by 6120 into the screen box keeps the 4:3 aspect. For example, a 1920 by 1080
    // box would give 1440 by 1080.
    EXPECT_EQ(picture.size(), QSize(8160, 6120).scaled(photo::screenBox(), Qt::KeepAspectRatio));
    screenshot(QStringLiteral("photos_page_phone_photo"));

    page().BtSeguinteFoto->click();
    EXPECT_EQ(current(), QStringLiteral("bomba"));
    EXPECT_TRUE(shown().isNull());
    EXPECT_EQ(messages, QStringList());
}

TARNELO_INSTANTIATE_BACKENDS(PhotosPage);

}   // namespace
}   // namespace screenstest
