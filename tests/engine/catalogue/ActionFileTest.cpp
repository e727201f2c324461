/*
 * Follows action scripts from the disk to the record the program works with. A script or bundle is
 * written into a temporary home, ActionFileParser turns its path into an ActionFile, and the tests
 * check the icon, flags, log lines or launched program that come of it. Other tests leave the disk
 * out and build the ActionFile directly or from an ActionHeader. The fixtures hold what a test
 * must set up or clear away: the home, the fake desktop that records launches, and the names in
 * the options pane registry, which belongs to no single test and so has to be tidied after each
 * one.
 */
#include "FakeDesktop.h"
#include "engine/catalogue/ActionFileParser.h"
#include "engine/catalogue/ActionHeaderReader.h"
#include "engine/catalogue/DragTypes.h"
#include "engine/catalogue/LocalizedActionNames.h"
#include "engine/catalogue/OptionsPane.h"
#include "engine/catalogue/OptionsPaneRegistry.h"
#include "engine/catalogue/ResourceImages.h"
#include "platform/gui/AlertHelper.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Makes the parent folders first, because QFile does not create them when it opens a file. An
// existing file is replaced, and the bytes go out unchanged, which lets tests write broken UTF-8
// or a false picture.
void writeActionFile(const QString& path, const QByteArray& contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(contents);
}

// Holds the five fields whose absence validation reports, plus the name of an options pane. It
// ends in a line break, so bytes appended to it start a new line.
const QByteArray kHeader = "# Quillbin Action Info\n# Name: Sample\n# Description: D\n# Handles: Files\n"
                           "# Creator: C\n# URL: https://example.invalid\n# OptionsNIB: TestLogin\n";

class ActionFileOnDisk : public ::testing::Test
{
protected:
    QString bundle(const QString& name) const
    {
        const QString path = m_home.root() + "/" + name;
        writeActionFile(path + "/action.rb", kHeader);
        return path;
    }

    TemporaryHome m_home;
};

TEST_F(ActionFileOnDisk, ABundleShowsItsOwnIconElseTheGenericOne)
{
    const QImage generic = ResourceImages::imageNamed("bundle");
    // Two null images compare equal, so a generic picture that failed to load could let the
    // fallback rows pass without proving anything.
    ASSERT_FALSE(generic.isNull());
    EXPECT_EQ(generic.size(), QSize(512, 512));

    // This differs from the generic picture in size as well as colour. Image equality includes the
    // size, so the first row also shows that a 32 by 32 icon comes back unscaled.
    QImage blue(32, 32, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    const QString withIcon = bundle("With Icon.qbbundle");
    blue.save(withIcon + "/icon.png");
    const QString broken = bundle("Broken Icon.qbbundle");
    // The icon file exists here but cannot be decoded, so the fallback has to depend on the
    // picture loading, not on the file being there.
    writeActionFile(broken + "/icon.png", "not a picture");
    const QString script = m_home.root() + "/Single.quillbin";
    writeActionFile(script, kHeader);

    const struct
    {
        QString path;
        QImage expected;
    } cases[] = {
        {withIcon, blue},
        {bundle("No Icon.qbbundle"), generic},
        {broken, generic},
        {script, generic},
    };
    for (const auto& c : cases) {
        const ActionFilePtr actionFile = ActionFileParser::processPath(c.path);
        ASSERT_TRUE(actionFile) << c.path.toStdString();
        // QImage equality also compares the pixel format, and a decoded PNG need not have the
        // format it was saved from. Both sides are brought to ARGB32 so that only size and pixels
        // decide.
        EXPECT_EQ(actionFile->icon().convertToFormat(QImage::Format_ARGB32),
                  c.expected.convertToFormat(QImage::Format_ARGB32))
            << c.path.toStdString();
    }
}

TEST_F(ActionFileOnDisk, AScriptOutsideTheUsersFolderIsNotAUserScript)
{
    // The bundle lies directly in the temporary home. processPath is given no flag, so the answer
    // is its own finding, unlike parseFile in the next test, which is told.
    const ActionFilePtr outside = ActionFileParser::processPath(bundle("Elsewhere.qbbundle"));
    ASSERT_TRUE(outside);
    EXPECT_FALSE(outside->isUserScript());
}

TEST_F(ActionFileOnDisk, AReadScriptRecordsWhetherItIsTheUsers)
{
    const QString script = bundle("Either.qbbundle") + "/action.rb";
    // The same file is read with both values, so the recorded flag can only come from the argument
    // and not from the path.
    for (bool userScript : {true, false}) {
        const ActionFilePtr actionFile = ActionFileParser::parseFile(script, userScript);
        ASSERT_TRUE(actionFile);
        EXPECT_EQ(actionFile->isUserScript(), userScript);
        EXPECT_EQ(actionFile->actionName(), "Sample");
    }
}

TEST_F(ActionFileOnDisk, AScriptThatIsNotTextIsLeftOutWithALogLine)
{
    const QString path = m_home.root() + "/Binary.quillbin";
    // The byte C3 opens a two-byte sequence whose second byte must lie between 80 and BF; 28 does
    // not. One bad pair after a complete header is enough to reject the script.
    writeActionFile(path, kHeader + "\xc3\x28");
    // Has to exist before the parser runs, or the line it should catch is already gone.
    LogCapture log;
    EXPECT_FALSE(ActionFileParser::processPath(path));
    EXPECT_TRUE(log.contains("Error reading file at " + path + "\nThe file is not UTF-8 text."))
        << log.messages().join("\n").toStdString();
}

TEST_F(ActionFileOnDisk, AScriptThatIsNoRegularFileIsNeverRead)
{
    const QString bundlePath = m_home.root() + "/Pipe.qbbundle";
    QDir().mkpath(bundlePath);
    // Reading a pipe that nobody writes to would block for ever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(bundlePath + "/action.rb").constData(), 0600), 0);
    // Here the bundle path itself is a link to a device that delivers bytes without end. In the
    // bundle below, the folder is real and only its script is such a link, so both the path given
    // and the script found in it need the check.
    ASSERT_TRUE(QFile::link("/dev/zero", m_home.root() + "/Zero.qbbundle"));
    QDir().mkpath(m_home.root() + "/Zero Inside.qbbundle");
    ASSERT_TRUE(QFile::link("/dev/zero", m_home.root() + "/Zero Inside.qbbundle/action.rb"));

    LogCapture log;
    EXPECT_FALSE(ActionFileParser::processPath(bundlePath));
    EXPECT_FALSE(ActionFileParser::processPath(m_home.root() + "/Zero.qbbundle"));
    EXPECT_FALSE(ActionFileParser::processPath(m_home.root() + "/Zero Inside.qbbundle"));
    // The message names the script inside the bundle, although the bundle was the path passed in.
    EXPECT_TRUE(log.contains("Error reading file at " + bundlePath + "/action.rb\nIt is not a regular file."));
}

// Keeps whatever it is handed and answers the keychain question with the value fixed at
// construction, so a test can tell which registered pane it got.
class TestPane : public OptionsPane
{
public:
    explicit TestPane(bool keychain)
        : m_keychain(keychain)
    {
    }
    void setActionFile(std::shared_ptr<const ActionFile> actionFile) override { m_actionFile = std::move(actionFile); }
    QVariantMap content() const override { return m_content; }
    void setContent(const QVariantMap& content) override { m_content = content; }
    bool needsKeychainStorage() const override { return m_keychain; }

    // Public so that a test can compare it with the action the pane was made for.
    std::shared_ptr<const ActionFile> m_actionFile;

private:
    bool m_keychain;
    QVariantMap m_content;
};

class OptionsPanes : public ::testing::Test
{
protected:
    // The registry is reached through static calls and outlives the fixture, so a name left in it
    // would leak into later tests. GoogleTest destroys the fixture even after a failed ASSERT,
    // which makes this the place to clean up. Names the finished test did not register are passed
    // as well; a test that registers a new name must add it here.
    ~OptionsPanes() override
    {
        for (const char* name : {"TestLogin", "TestPlain", "TestMissingClass"})
            OptionsPaneRegistry::unregisterPane(name);
    }

    static ActionFilePtr actionWithPane(const QString& optionsNib)
    {
        auto actionFile = std::make_shared<ActionFile>();
        actionFile->setOptionsNib(optionsNib);
        return actionFile;
    }
};

TEST_F(OptionsPanes, ARegisteredPaneIsMadeForTheAction)
{
    OptionsPaneRegistry::registerPane("TestLogin", [] { return std::make_unique<TestPane>(true); });
    OptionsPaneRegistry::registerPane("TestPlain", [] { return std::make_unique<TestPane>(false); });

    const ActionFilePtr login = actionWithPane("TestLogin");
    EXPECT_TRUE(login->optionsNibExists());
    std::unique_ptr<OptionsPane> pane = login->newOptionsViewController();
    ASSERT_TRUE(pane);
    // Compares pointers, so the pane must receive this very record and not an equal copy. The cast
    // holds because the factory registered above makes a TestPane.
    EXPECT_EQ(static_cast<TestPane*>(pane.get())->m_actionFile, login);
    EXPECT_TRUE(login->optionsNibNeedsKeychain());
    EXPECT_FALSE(actionWithPane("TestPlain")->optionsNibNeedsKeychain());
}

TEST_F(OptionsPanes, AMissingPaneGivesNothing)
{
    // The name is registered, but its factory yields a null pane. That separates a known name
    // whose pane cannot be made from a name nobody registered.
    OptionsPaneRegistry::registerPane("TestMissingClass", [] { return std::unique_ptr<OptionsPane>(); });
    LogCapture log;
    const struct
    {
        QString optionsNib;
        QString logLine;
    } cases[] = {
        {"", ""},
        {"NeverRegistered", ""},
        {"TestMissingClass", "Controller class named TestMissingClassViewController not found"},
    };
    for (const auto& c : cases) {
        const ActionFilePtr actionFile = actionWithPane(c.optionsNib);
        // The expected log line doubles as the marker for a registered name: only TestMissingClass
        // has one, so only there must optionsNibExists be true, even though no pane comes of it.
        EXPECT_EQ(actionFile->optionsNibExists(), !c.logLine.isEmpty()) << c.optionsNib.toStdString();
        EXPECT_FALSE(actionFile->newOptionsViewController()) << c.optionsNib.toStdString();
        EXPECT_FALSE(actionFile->optionsNibNeedsKeychain()) << c.optionsNib.toStdString();
        if (!c.logLine.isEmpty()) {
            EXPECT_TRUE(log.contains(c.logLine));
        }
    }
}

// Records with the same task path are equal. A record without a path equals only itself: builtInA
// and builtInB both have none and still differ, so comparing the two strings alone would not do.
TEST(ActionFileRecord, EqualityFollowsTheTaskPath)
{
    ActionFile first;
    first.setTaskPath("/actions/One.quillbin");
    ActionFile same;
    same.setTaskPath("/actions/One.quillbin");
    ActionFile other;
    other.setTaskPath("/actions/Two.quillbin");
    ActionFile builtInA;
    ActionFile builtInB;
    EXPECT_TRUE(first.isEqual(same));
    EXPECT_FALSE(first.isEqual(other));
    EXPECT_TRUE(builtInA.isEqual(builtInA));
    EXPECT_FALSE(builtInA.isEqual(builtInB));
    EXPECT_FALSE(first.isEqual(builtInA));
}

// Events outrank Handles. The last row handles Files but names only the Clicked event, so it reads
// "Clicks", just like a row whose Handles value names no known type.
TEST(ActionFileRecord, HandlesStringSaysWhatTheActionTakes)
{
    const struct
    {
        QByteArray lines;
        QString expected;
    } cases[] = {
        {"# Handles: Files, Text\n", "Files & Text"},
        {"# Handles: Files\n", "Files"},
        {"# Handles: Text\n", "Text"},
        {"# Handles: Nothing\n", "Clicks"},
        {"# Handles: Files\n# Events: Clicked\n", "Clicks"},
    };
    for (const auto& c : cases) {
        const ActionFile actionFile(*ActionHeaderReader::parseScript("# Quillbin Action Info\n" + c.lines));
        EXPECT_EQ(actionFile.handlesString(), c.expected) << c.lines.constData();
    }
}

// Each string field gets a value of its own, so two fields crossed on the way from header to
// record would fail the comparison.
TEST(ActionFileRecord, AnEntryAnswersWithWhatItsHeaderSays)
{
    ActionHeader header;
    header.actionName = "All Keys";
    header.actionDescription = "D";
    header.creator = "Maker";
    header.url = "https://example.invalid/u";
    header.iconUrl = "https://example.invalid/i";
    header.optionsNib = "Login";
    header.optionsTitle = "Server Login";
    header.defaultPort = "2222";
    header.uniqueID = "all-keys";
    header.version = "1.2";
    header.minQuillbinVersion = "4.0";
    header.rubyPath = "/usr/bin/ruby";
    header.pythonPath = "/usr/bin/python3";
    header.authScope = "files.write";
    header.dragTypes = {DragTypes::QBTextDragType};
    header.addEvents("Dragged, TestConnection");
    // The list keeps the spelling it was given, while the flags ignore case: "control" below still
    // enables the Control key.
    header.addKeyModifiers("Option, control");
    header.useSelectedItemNameAndIcon = true;
    header.skipConfig = true;
    header.skipValidation = true;
    header.forceX86Ruby = true;
    header.metaDataNotFound = true;

    const ActionFile entry(header);
    EXPECT_EQ(entry.actionName(), header.actionName);
    EXPECT_EQ(entry.actionDescription(), header.actionDescription);
    EXPECT_EQ(entry.creator(), header.creator);
    EXPECT_EQ(entry.url(), header.url);
    EXPECT_EQ(entry.iconUrl(), header.iconUrl);
    EXPECT_EQ(entry.optionsNib(), header.optionsNib);
    EXPECT_EQ(entry.optionsTitle(), header.optionsTitle);
    EXPECT_EQ(entry.defaultPort(), header.defaultPort);
    EXPECT_EQ(entry.uniqueID(), header.uniqueID);
    EXPECT_EQ(entry.version(), header.version);
    EXPECT_EQ(entry.minQuillbinVersion(), header.minQuillbinVersion);
    EXPECT_EQ(entry.rubyPath(), header.rubyPath);
    EXPECT_EQ(entry.pythonPath(), header.pythonPath);
    EXPECT_EQ(entry.authScope(), header.authScope);
    EXPECT_EQ(entry.handles(), header.dragTypes);
    EXPECT_EQ(entry.events(), (QStringList {"Dragged", "TestConnection"}));
    EXPECT_TRUE(entry.eventsDefined());
    // An Events list shuts out what it does not name, and Clicked is not in it.
    EXPECT_FALSE(entry.handlesClicked());
    EXPECT_TRUE(entry.handlesDragged());
    EXPECT_TRUE(entry.handlesTestConnection());
    EXPECT_TRUE(entry.handlesTextDragType());
    EXPECT_FALSE(entry.handlesFilesDragType());
    EXPECT_EQ(entry.enabledKeyModifiers(), (QStringList {"Option", "control"}));
    EXPECT_TRUE(entry.keyModifiersDefined());
    EXPECT_TRUE(entry.optionKeyModifierEnabled());
    EXPECT_TRUE(entry.controlKeyModifierEnabled());
    EXPECT_FALSE(entry.commandKeyModifierEnabled());
    EXPECT_FALSE(entry.shiftKeyModifierEnabled());
    EXPECT_TRUE(entry.useSelectedItemNameAndIcon());
    EXPECT_TRUE(entry.skipConfig());
    // Nothing above sets runsSandboxed, and the record answers false, whereas a parsed header with
    // no RunsSandboxed line answers true.
    EXPECT_FALSE(entry.runsSandboxed());
    EXPECT_TRUE(entry.skipValidation());
    EXPECT_TRUE(entry.forceX86Ruby());
    EXPECT_TRUE(entry.metaDataNotFound());
    // What no header says: the entry is a script action until the reader of its file says more.
    EXPECT_FALSE(entry.isBuiltInAction());
    EXPECT_FALSE(entry.isSharingService());
    EXPECT_FALSE(entry.isUserScript());
    EXPECT_TRUE(entry.taskPath().isEmpty());
}

TEST(ActionFileRecord, TheValidationAlertOfAnInvalidRecord)
{
    AlertRecorder recorder;
    ActionFile valid;
    // An empty record passes: the check goes by the recorded failure flag and does not look for
    // absent fields again.
    EXPECT_TRUE(valid.checkValidMetadataAndDisplayErrors());
    ActionFile invalid;
    invalid.setMetaValidationFailed(true);
    invalid.setMetaValidationErrors("-URL field is missing\n");
    EXPECT_FALSE(invalid.checkValidMetadataAndDisplayErrors());
    // The count of one covers both calls, so it also proves that the valid record raised no alert.
    // It must hold before front() may be used.
    ASSERT_EQ(recorder.alerts().size(), 1u);
    EXPECT_EQ(recorder.alerts().front().style, AlertHelper::Style::Critical);
    EXPECT_EQ(recorder.alerts().front().title, "Invalid Action Meta Data");
    EXPECT_EQ(recorder.alerts().front().message,
              "This action contains invalid or missing meta data. The following problems were found:\n\n-URL field is "
              "missing\n");
}

TEST(ActionNames, AnUntranslatedNameIsItsOwnDisplayName)
{
    for (const char* name : {"Open URL", "My Own Action", ""})
        EXPECT_EQ(LocalizedActionNames::localizedStringForKey(name), name);
}

class Editing : public ::testing::Test
{
protected:
    Editing()
        : m_desktop(m_home.root(), m_home.dataHome())
    {
        // No shell may ever see these names: each one would do something if it did.
        m_bundle = m_home.root() + "/Edit $(touch pwned); `touch pwned2` 'quote\".qbbundle";
        writeActionFile(m_bundle + "/action.py", kHeader);
        m_script = m_home.root() + "/Single & Co.quillbin";
        writeActionFile(m_script, kHeader);
    }

    // Must stay declared ahead of m_desktop. Members are built in declaration order, and
    // m_desktop's constructor already asks the home for its paths; destruction runs the other way,
    // so the desktop goes first.
    TemporaryHome m_home;
    FakeDesktop m_desktop;
    QString m_bundle;
    QString m_script;
};

TEST_F(Editing, TheCodeEditorOpensTheBundleFolder)
{
    m_desktop.installCodeEditor();
    ActionFileParser::processPath(m_bundle)->editScript();
    // The editor runs as a separate process, so its arguments can be read only once the launch has
    // been recorded.
    ASSERT_TRUE(m_desktop.waitForLaunches("code", 1));
    // One list item equal to the whole path shows that blanks, quotes and the dollar sign reached
    // the editor as a single unchanged argument.
    EXPECT_EQ(m_desktop.recordedArguments("code"), QStringList {m_bundle});
    EXPECT_TRUE(m_desktop.recordedArguments("xdg-open").isEmpty());
}

TEST_F(Editing, WithoutTheCodeEditorTheDesktopOpensTheScript)
{
    ActionFileParser::processPath(m_bundle)->editScript();
    ActionFileParser::processPath(m_script)->editScript();
    ASSERT_TRUE(m_desktop.waitForLaunches("xdg-open", 2));
    // The two openers run side by side, so either may be recorded first.
    QStringList opened = m_desktop.recordedArguments("xdg-open");
    opened.sort();
    // A bundle opens as the script inside it, a lone script as itself.
    QStringList expected {m_bundle + "/action.py", m_script};
    expected.sort();
    EXPECT_EQ(opened, expected);
    // The touch command in the bundle's name gives no folder, so a shell running it would leave
    // the file in its working directory. Both the test's own directory and the home are checked.
    EXPECT_FALSE(QFileInfo::exists(QDir::currentPath() + "/pwned"));
    EXPECT_FALSE(QFileInfo::exists(m_home.root() + "/pwned"));
}

} // namespace
