/*
 * Exercises a text field with links: finding the URL under a point, opening it on a click,
 * changing the cursor and building a link from an address and a label. Most tests share a two-link
 * field with points worked out from its font metrics. A click on a link goes first to the field's
 * handler, if one is set, and on to the desktop when there is none or it returns false.
 */
#include "platform/widgets/ClickableURLTextField.h"

#include <QDesktopServices>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Stands in for the desktop's browser, so no test opens anything.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    // This must stay a slot with this name, because QDesktopServices finds it by the string
    // "openUrl".
    void openUrl(const QUrl& url) { opened += url; }
};

const QUrl kFirst("https://a.example/");
const QUrl kSecond("https://b.example/");

// A field showing "AAAA and BBBB" with two links, and a point on each link and one beside them.
struct TwoLinks
{
    std::unique_ptr<ClickableURLTextField> field = std::make_unique<ClickableURLTextField>();
    QPoint onFirst;
    QPoint onSecond;
    QPoint besideLinks;
    QList<QUrl> handled;

    // The points assume text that starts at the left edge and is centred vertically. Each link
    // point is half a link's width into the link, the second shifted by the width of "AAAA and ",
    // and the point beside them is 20 pixels past the end of the text.
    TwoLinks()
    {
        field->setText(QStringLiteral("<a href=\"%1\">AAAA</a> and <a href=\"%2\">BBBB</a>")
                           .arg(kFirst.toString(), kSecond.toString()));
        field->resize(400, 40);
        field->show();
        const QFontMetrics metrics(field->font());
        const int middle = field->height() / 2;
        onFirst = {metrics.horizontalAdvance("AAAA") / 2, middle};
        onSecond = {metrics.horizontalAdvance("AAAA and ") + metrics.horizontalAdvance("BBBB") / 2, middle};
        besideLinks = {metrics.horizontalAdvance("AAAA and BBBB") + 20, middle};
    }

    // Press and release are sent separately so that they can fall on different points, which a
    // plain mouse click cannot do.
    void click(QPoint press, QPoint release)
    {
        QTest::mousePress(field.get(), Qt::LeftButton, {}, press);
        QTest::mouseRelease(field.get(), Qt::LeftButton, {}, release);
    }
};

TEST(ClickableURLTextField, UrlAtMouseFindsTheLinkUnderThePointer)
{
    TwoLinks links;
    EXPECT_EQ(links.field->urlAtMouse(links.onFirst), kFirst);
    EXPECT_EQ(links.field->urlAtMouse(links.onSecond), kSecond);
    EXPECT_TRUE(links.field->urlAtMouse(links.besideLinks).isEmpty());
    EXPECT_TRUE(links.field->urlAtMouse(QPoint(links.onFirst.x(), 1)).isEmpty()) << "above the line of text";
    EXPECT_TRUE(links.field->urlAtMouse(QPoint(-5, links.onFirst.y())).isEmpty());

    links.field->setText(QString());
    EXPECT_TRUE(links.field->urlAtMouse(links.onFirst).isEmpty());
}

struct ClickCase
{
    // The points exist only once a TwoLinks has measured its font, so a row names the members to
    // read and the test resolves them on its own object.
    QPoint TwoLinks::*press;
    QPoint TwoLinks::*release;
    QUrl opened;
};

class ClickableURLTextFieldClick : public testing::TestWithParam<ClickCase>
{
};

TEST_P(ClickableURLTextFieldClick, OpensOnlyWhenPressAndReleaseAreOnTheSameLink)
{
    const ClickCase& c = GetParam();
    TwoLinks links;
    // Returning true marks the URL as handled, which keeps the desktop out of this test.
    links.field->setOpenURLHandler([&](const QUrl& url) {
        links.handled += url;
        return true;
    });
    links.click(links.*c.press, links.*c.release);
    // An empty URL in the row means that nothing may be opened at all.
    EXPECT_EQ(links.handled, c.opened.isEmpty() ? QList<QUrl> {} : QList<QUrl> {c.opened});
}

INSTANTIATE_TEST_SUITE_P(Gestures,
                         ClickableURLTextFieldClick,
                         testing::Values(ClickCase {&TwoLinks::onFirst, &TwoLinks::onFirst, kFirst},
                                         ClickCase {&TwoLinks::onSecond, &TwoLinks::onSecond, kSecond},
                                         ClickCase {&TwoLinks::onFirst, &TwoLinks::onSecond, {}},
                                         ClickCase {&TwoLinks::besideLinks, &TwoLinks::onFirst, {}},
                                         ClickCase {&TwoLinks::onFirst, &TwoLinks::besideLinks, {}}));

TEST(ClickableURLTextField, FallsBackToTheDesktopWhenTheHandlerDeclines)
{
    UrlRecorder desktop;
    // The registration holds for the whole process and points at a local object, so it is removed
    // before the test ends.
    QDesktopServices::setUrlHandler("https", &desktop, "openUrl");
    TwoLinks links;

    // No handler is set yet, so the first link goes straight to the desktop. The second is offered
    // to the handler, which records it and declines, so it shows up in both lists.
    links.click(links.onFirst, links.onFirst);
    links.field->setOpenURLHandler([&](const QUrl& url) {
        links.handled += url;
        return false;
    });
    links.click(links.onSecond, links.onSecond);
    QDesktopServices::unsetUrlHandler("https");

    EXPECT_EQ(links.handled, QList<QUrl> {kSecond});
    EXPECT_EQ(desktop.opened, (QList<QUrl> {kFirst, kSecond}));
}

TEST(ClickableURLTextField, ShowsThePointingHandOverLinksOnly)
{
    TwoLinks links;
    QTest::mouseMove(links.field.get(), links.onFirst);
    EXPECT_TRUE(QTest::qWaitFor([&] { return links.field->cursor().shape() == Qt::PointingHandCursor; }));
    QTest::mouseMove(links.field.get(), links.besideLinks);
    EXPECT_TRUE(QTest::qWaitFor([&] { return links.field->cursor().shape() == Qt::ArrowCursor; }));
}

TEST(ClickableURLTextField, AddLinkShowsOneLinkWithItsText)
{
    ClickableURLTextField field;
    // The label holds markup characters and the address a space: the label must not break the
    // link, and the space comes back as %20.
    field.addLink("https://example.com/a b", "Ex <ample>");
    field.resize(300, 30);
    const QFontMetrics metrics(field.font());
    EXPECT_EQ(field.urlAtMouse(QPoint(metrics.horizontalAdvance("Ex") / 2, 15)), QUrl("https://example.com/a%20b"));

    // The unclosed bracket makes the address invalid, so only the label is shown. No href remains,
    // which also shows that the second call replaced the first link.
    field.addLink("http://[not a url", "plain");
    EXPECT_TRUE(field.urlAtMouse(QPoint(metrics.horizontalAdvance("plain") / 2, 15)).isEmpty());
    EXPECT_FALSE(field.text().contains("href"));
}

} // namespace

#include "ClickableURLTextFieldTest.moc"
