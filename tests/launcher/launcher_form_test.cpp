// Loading the settings from data\config.xml into the form and saving them
// back: the exact width match, the check box's texts, what saving writes and
// keeps, and failures that must leave the file whole.

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/XmlGuard.h"
#include "launcher/ConfigDocument.h"
#include "launcher/LauncherError.h"
#include "launcher/LauncherForm.h"
#include "tests/launcher/TempFolder.h"
#include "tests/support/child_usage.h"
#include "tests/support/hostile_xml.h"

namespace {

// The tests write a config file into a temporary folder of their own, load it through a
// LauncherForm and compare the form's resolution and fullscreen with what was written. The saving
// tests load first, then may change those two fields before Save, and check the result on disk,
// either parsed afresh by Saved or as raw text. Input that could take the reader long or much
// memory is loaded in a child process, so that its use can be measured. Config supplies the usual
// document, with the caller's render attributes pasted in as they stand, quotes included.
std::string Config(const std::string& renderAttributes) {
    return "<?xml version=\"1.0\"?>\n"
           "<config>\n"
           "  <render " + renderAttributes + "/>\n"
           "  <campaign fileName=\"campaign.xml\"><!-- levels --></campaign>\n"
           "</config>\n";
}

// The attributes of the first element of a tag in a saved file, read back
// through a fresh document.
struct Saved {
    // The element found points into document's tree, so both live in the same object. A temporary
    // such as Saved(path)["width"] still works, because operator[] hands back its own string
    // before the temporary is destroyed.
    explicit Saved(const std::string& path, const char* tag = "render") {
        document.Load(path, path);
        element = document.FirstElement(tag);
    }
    // An absent element and an absent attribute both give nullopt. Comparing that with an expected
    // text simply fails the check, so callers need no test for null first.
    std::optional<std::string> operator[](const char* name) const {
        return element ? ReadAttribute(*element, name) : std::nullopt;
    }
    ConfigDocument document;
    xercesc::DOMElement* element = nullptr;
};

class LauncherFormTest : public ::testing::Test {
protected:
    // Returns the text it wrote, so a test can keep it and later compare the file byte for byte.
    std::string WriteConfig(const std::string& text) {
        WriteText(ConfigPath(), text);
        return text;
    }
    std::string ConfigPath() const { return folder / "config.xml"; }

    // Google Test builds a new fixture for each test, so no test sees another's file. Loops within
    // one test do share the folder, and each round overwrites or removes the previous file.
    TempFolder folder;
};

struct LoadCase {
    const char* width;
    const char* fullscreen;
    // Position in the form's list of sizes, counted from 0 by width, or -1 when the width matches
    // none.
    int resolution;
    int ticked;
};

TEST_F(LauncherFormTest, LoadMatchesWidthAndFullscreenExactly) {
    // The width is compared as text, not as a number: "1024" gives 2, but "1024 ", "01024" and
    // "1024.0" give -1. "768" is a height in the list and so matches no width. Only the exact text
    // "true" ticks the box; "True", "TRUE", "1" and "yes" leave it at 0.
    const LoadCase cases[] = {
        {"1024", "true", 2, 1},   {"640", "false", 0, 0},   {"800", "true", 1, 1},
        {"1280", "false", 3, 0},  {"1600", "true", 4, 1},   {"1024 ", "true", -1, 1},
        {"1024.0", "false", -1, 0}, {" 1024", "true", -1, 1}, {"01024", "true", -1, 1},
        {"1024", "True", 2, 0},   {"1024", "TRUE", 2, 0},   {"1024", "1", 2, 0},
        {"", "", -1, 0},          {"768", "yes", -1, 0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string("width \"") + c.width + "\", fullscreen \"" + c.fullscreen + "\"");
        WriteConfig(Config(std::string("fullscreen=\"") + c.fullscreen + "\" width=\"" + c.width +
                           "\" height=\"768\""));
        LauncherForm form(ConfigPath());
        form.Load();
        EXPECT_EQ(form.resolution, c.resolution);
        EXPECT_EQ(form.fullscreen, c.ticked);
    }
}

TEST_F(LauncherFormTest, HeightIsNotRead) {
    // In the list 800 goes with 600, and 1200 belongs to entry 4. Getting entry 1 shows that the
    // width alone decides.
    WriteConfig(Config("fullscreen=\"false\" width=\"800\" height=\"1200\""));
    LauncherForm form(ConfigPath());
    form.Load();
    EXPECT_EQ(form.resolution, 1);
}

TEST_F(LauncherFormTest, UnknownWidthSavesWithoutTouchingTheSize) {
    for (const char* width : {"1024 ", "1024.0"}) {
        SCOPED_TRACE(width);
        // A height of 700 is in none of the listed sizes, so a Save that wrote a size anyway would
        // show up here.
        WriteConfig(Config(std::string("fullscreen=\"true\" width=\"") + width + "\" height=\"700\""));
        LauncherForm form(ConfigPath());
        form.Load();
        ASSERT_EQ(form.resolution, -1);
        // With resolution at -1, Save writes only the fullscreen attribute and keeps width and
        // height as the file had them, trailing space included.
        form.Save();

        Saved saved(ConfigPath());
        EXPECT_EQ(saved["width"], width);
        EXPECT_EQ(saved["height"], "700");
        EXPECT_EQ(saved["fullscreen"], "true");
    }
}

TEST_F(LauncherFormTest, CapitalTrueLeavesTheBoxUntickedAndSavesFalse) {
    WriteConfig(Config("fullscreen=\"True\" width=\"640\" height=\"480\""));
    LauncherForm form(ConfigPath());
    form.Load();
    EXPECT_EQ(form.fullscreen, 0);
    // Save writes what the form holds, not what the file said, so loading "True" and saving with
    // no edit turns it into "false".
    form.Save();
    EXPECT_EQ(Saved(ConfigPath())["fullscreen"], "false");
}

TEST_F(LauncherFormTest, SavingWritesEverySizeOfTheList) {
    const struct {
        int resolution;
        const char* width;
        const char* height;
    } sizes[] = {{0, "640", "480"},   {1, "800", "600"},    {2, "1024", "768"},
                 {3, "1280", "1024"}, {4, "1600", "1200"}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size.width);
        // Width 1 and height 2 match no entry and fullscreen starts as "true", so all three values
        // checked below must have come from this Save.
        WriteConfig(Config("fullscreen=\"true\" width=\"1\" height=\"2\""));
        LauncherForm form(ConfigPath());
        form.Load();
        form.resolution = size.resolution;
        form.fullscreen = 0;
        form.Save();
        Saved saved(ConfigPath());
        EXPECT_EQ(saved["width"], size.width);
        EXPECT_EQ(saved["height"], size.height);
        EXPECT_EQ(saved["fullscreen"], "false");
    }
}

TEST_F(LauncherFormTest, SavingTheLargestSizeFullscreenKeepsEverythingElse) {
    // Written out in full rather than through Config, to include things the form doesn't handle: a
    // comment before the root, a version on the root, an extra render attribute and mixed text and
    // markup.
    WriteConfig(
        "<?xml version=\"1.0\"?>\n"
        "<!-- written by hand -->\n"
        "<config version=\"2\">\n"
        "  <render fullscreen=\"false\" width=\"640\" height=\"480\" depth=\"32\"/>\n"
        "  <campaign fileName=\"campaign.xml\">notes <b>kept</b> as they are</campaign>\n"
        "</config>\n");
    LauncherForm form(ConfigPath());
    form.Load();
    form.resolution = 4;   // "1600 x 1200"
    form.fullscreen = 1;
    form.Save();

    Saved render(ConfigPath());
    EXPECT_EQ(render["width"], "1600");
    EXPECT_EQ(render["height"], "1200");
    EXPECT_EQ(render["fullscreen"], "true");
    EXPECT_EQ(render["depth"], "32");
    Saved campaign(ConfigPath(), "campaign");
    EXPECT_EQ(campaign["fileName"], "campaign.xml");
    Saved config(ConfigPath(), "config");
    EXPECT_EQ(config["version"], "2");

    // Saved sees only attributes, so the comment and the mixed content are looked for in the raw
    // text.
    std::string text = ReadText(ConfigPath());
    EXPECT_NE(text.find("<!-- written by hand -->"), std::string::npos) << text;
    EXPECT_NE(text.find("<campaign fileName=\"campaign.xml\">notes <b>kept</b> as they are</campaign>"),
              std::string::npos)
        << text;
}

TEST_F(LauncherFormTest, OnlyTheFirstRenderElementIsReadAndWritten) {
    WriteConfig(
        "<config>\n"
        "  <video><render fullscreen=\"true\" width=\"1280\" height=\"1024\"/></video>\n"
        "  <render fullscreen=\"false\" width=\"640\" height=\"480\"/>\n"
        "</config>\n");
    LauncherForm form(ConfigPath());
    form.Load();
    // First means first in document order at any depth: the render inside video comes before its
    // parent's sibling, so its 1280 gives entry 3.
    EXPECT_EQ(form.resolution, 3);
    EXPECT_EQ(form.fullscreen, 1);
    form.resolution = 1;
    form.Save();

    std::string text = ReadText(ConfigPath());
    // Saving puts the attributes in name order: the source had width before height, and the output
    // has height first. The expected text has to follow that order.
    EXPECT_NE(text.find("<video><render fullscreen=\"true\" height=\"600\" width=\"800\"/></video>"),
              std::string::npos)
        << text;
    // The second element keeps its values, but its attributes are reordered too, since the whole
    // document is written out again.
    EXPECT_NE(text.find("<render fullscreen=\"false\" height=\"480\" width=\"640\"/>"),
              std::string::npos)
        << text;
}

TEST_F(LauncherFormTest, MissingHeightFailsOnlyWhenASizeIsSelected) {
    const std::string original = WriteConfig(Config("fullscreen=\"false\" width=\"1024\""));
    {
        LauncherForm form(ConfigPath());
        form.Load();
        EXPECT_EQ(form.resolution, 2);
        form.fullscreen = 1;
        try {
            form.Save();
            FAIL() << "saving a size without a height attribute succeeded";
        } catch (const LauncherError& e) {
            EXPECT_NE(std::string(e.what()).find("height"), std::string::npos) << e.what();
        }
        // The box was ticked before the failed Save, so an unchanged file shows that not even the
        // fullscreen value was written.
        EXPECT_EQ(ReadText(ConfigPath()), original);
    }
    {
        // A new form starts again from the file on disk, still the original. With no size
        // selected, Save has no need of a height and doesn't add one.
        LauncherForm form(ConfigPath());
        form.Load();
        form.resolution = -1;
        form.fullscreen = 1;
        form.Save();
        Saved saved(ConfigPath());
        EXPECT_EQ(saved["width"], "1024");
        EXPECT_EQ(saved["fullscreen"], "true");
        EXPECT_FALSE(saved["height"].has_value());
    }
}

TEST_F(LauncherFormTest, LoadFailuresNameTheProblem) {
    // In the entity bomb each level repeats the one before ten times: a is 10 characters, b 100,
    // and so on up to f with 1,000,000, all from a few hundred bytes.
    const struct {
        const char* what;
        const char* text;      // nullptr: no file at all
        const char* message;   // part of the error's text
    } cases[] = {
        {"missing file", nullptr, "Couldn't load"},
        {"empty file", "", "Couldn't load"},
        {"truncated", "<config><render fullscreen=\"true\" wid", "Couldn't load"},
        {"not XML", "\x89PNG\r\n\x1a\n", "Couldn't load"},
        {"no render element", "<config><campaign fileName=\"c.xml\"/></config>", "has no render element"},
        {"no width", "<config><render fullscreen=\"true\" height=\"768\"/></config>", "no width attribute"},
        {"no fullscreen", "<config><render width=\"1024\" height=\"768\"/></config>",
         "no fullscreen attribute"},
        {"entity bomb",
         "<!DOCTYPE c [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
         "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
         "<c><render width=\"&f;\" fullscreen=\"true\" height=\"1\"/></c>",
         "Couldn't load"},
        {"external entity",
         "<!DOCTYPE c [<!ENTITY x SYSTEM \"/etc/passwd\">]><c><render width=\"&x;\" fullscreen=\"true\"/></c>",
         "Couldn't load"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left, so that a case with no text really has no file
        // wherever it stands in the table.
        std::filesystem::remove(ConfigPath());
        if (c.text) WriteConfig(c.text);
        LauncherForm form(ConfigPath());
        try {
            form.Load();
            FAIL() << "loading succeeded";
        } catch (const LauncherError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The message must also carry the path, so the user can tell which file is meant.
            EXPECT_NE(std::string(e.what()).find(ConfigPath()), std::string::npos) << e.what();
        }
        if (c.text) {
            EXPECT_EQ(ReadText(ConfigPath()), c.text);
        }
    }
}

TEST_F(LauncherFormTest, EntitiesAreBoundedInWhatTheyExpandTo) {
    // 10,000 references to a 100,000-character entity: 10^9 characters from
    // a file of 130 KB, within the number of expansions allowed.
    std::string references;
    for (int i = 0; i < 10000; ++i) references += "&long;";
    WriteConfig("<!DOCTYPE config [<!ENTITY long \"" + std::string(100000, 'a') + "\">]>"
                "<config><render fullscreen=\"true\" width=\"1024\" height=\"768\" note=\"" +
                references + "\"/></config>");
    // Runs in a child process, so its peak memory and processor time are measured apart from the
    // other tests. The result is 0 for the expected refusal, 2 for a LauncherError with another
    // text and 1 if the load succeeded.
    ChildUsage usage = RunInChild([&] {
        LauncherForm form(ConfigPath());
        try {
            form.Load();
        } catch (const LauncherError& e) {
            return std::string(e.what()).find("Couldn't load") != std::string::npos ? 0 : 2;
        }
        return 1;
    });
    // Must come first and stop the test: the figures below mean nothing if the child didn't run to
    // its end.
    ASSERT_TRUE(usage.finished);
    EXPECT_EQ(usage.result, 0);
    // The bound starts from 128 * 1024 KB, or 128 MB. The full expansion would take about a
    // gigabyte even at one byte a character, so the reader has to stop well before its end.
    EXPECT_LT(usage.peakGrowthKb, PeakGrowthBoundKb(128 * 1024));
    EXPECT_LT(usage.cpuSeconds, CpuBoundSeconds(3.0));
}

TEST_F(LauncherFormTest, AFileBeyondTheSizeBoundIsNotRead) {
    // The padding alone is as long as the bound, so the whole file is over it. It sits in a
    // comment after a valid document, which leaves size as the only reason to refuse.
    WriteConfig(Config("fullscreen=\"true\" width=\"1024\" height=\"768\"") + "<!--" +
                std::string(kMaxXmlFileBytes, ' ') + "-->");
    LauncherForm form(ConfigPath());
    try {
        form.Load();
        FAIL() << "loading succeeded";
    } catch (const LauncherError& e) {
        EXPECT_STREQ(e.what(), ("Couldn't load " + ConfigPath() + ": the file is too large").c_str());
    }
}

TEST_F(LauncherFormTest, AFolderInPlaceOfTheFileDoesNotLoad) {
    // The path exists but is a folder, so a mere check for existence would let it through.
    std::filesystem::create_directory(ConfigPath());
    LauncherForm form(ConfigPath());
    EXPECT_THROW(form.Load(), LauncherError);
}

// Files made to get around the reader's bounds are refused quickly, with
// the reader's own reason, and the file is left as it was.
TEST_F(LauncherFormTest, FilesMadeToOutlastTheReaderAreRefusedQuickly) {
    // A render element that would load by itself, so a refusal comes from what surrounds it.
    const std::string render = "<render fullscreen=\"true\" width=\"1024\" height=\"768\"/>";
    // The sizes are chosen to cost far more than the file's length suggests: 90,000 spaces
    // referenced 10,000 times come to 900 million characters. Each case expects its own message,
    // which shows that the intended limit stopped it and not another.
    const struct {
        const char* what;
        std::string text;   // empty: a named pipe in its place
        const char* message;
    } cases[] = {
        {"entities in an attribute default",
         "<!DOCTYPE config [" + EmptyEntityChain() + "<!ATTLIST render x CDATA \"&e9;\">]><config>" + render + "</config>",
         "the document expands too many entities"},
        {"nested 70,000 deep",
         "<config>" + render + "<campaign fileName=\"c.xml\"/>" + Repeated("<a>", 70000) +
             Repeated("</a>", 70000) + "</config>",
         "the document nests too deeply"},
        {"a named pipe", "", "the path names no regular file"},
        {"a notation declared 40,000 times",
         "<!DOCTYPE config [" + Repeated("<!NOTATION n SYSTEM \"x\">", 40000) + "]><config>" + render + "</config>",
         "the parser reports too many problems to show"},
        {"an entity of spaces collapsed 10,000 times",
         "<!DOCTYPE config [<!ENTITY s \"" + std::string(90000, ' ') +
             "\"><!ATTLIST render z NMTOKEN #IMPLIED>]><config><render z=\"" + Repeated("&s;", 10000) +
             "x\" fullscreen=\"true\" width=\"1024\" height=\"768\"/></config>",
         "the document's entities expand to too much text"},
        {"one ID value 100,000 times",
         "<!DOCTYPE config [<!ATTLIST x i ID #IMPLIED>]><config>" + render + Repeated("<x i=\"a\"/>", 100000) +
             "</config>",
         "the document uses too many IDs"},
        {"a content model of 520,000 parts",
         "<!DOCTYPE config [<!ELEMENT a (" + Repeated("b|", 519999) + "b)>]><config>" + render + "</config>",
         "the document takes too much memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed before mkfifo as well, which fails when the path already exists.
        std::filesystem::remove(ConfigPath());
        if (c.text.empty()) {
            // Opening a pipe for reading normally blocks until something opens it for writing, and
            // nothing does here. The reader must therefore look at the kind of file before it
            // opens it.
            ASSERT_EQ(mkfifo(ConfigPath().c_str(), 0600), 0);
        } else {
            WriteConfig(c.text);
        }
        ChildUsage usage = RunInChild([&] {
            LauncherForm form(ConfigPath());
            try {
                form.Load();
            } catch (const LauncherError& e) {
                // The whole message is compared, so a refusal for a different reason returns 2 and
                // fails the case.
                return std::string(e.what()) == "Couldn't load " + ConfigPath() + ": " + c.message ? 0 : 2;
            }
            return 1;
        });
        ASSERT_TRUE(usage.finished);
        EXPECT_EQ(usage.result, 0);
        EXPECT_LT(usage.cpuSeconds, CpuBoundSeconds(1.0));
        // The pipe is left out because reading it back would block the test itself.
        if (!c.text.empty()) {
            EXPECT_EQ(ReadText(ConfigPath()), c.text);
        }
    }
}

TEST_F(LauncherFormTest, AConfigNestedAsDeepAsAllowedSavesWhole) {
    // The config element is level 1, the nested a elements take kMaxXmlDepth - 2 levels and b is
    // the last, which makes exactly kMaxXmlDepth. With a limit of 5 that would be config, three a
    // and b.
    const std::string deep = Repeated("<a>", kMaxXmlDepth - 2) + "<b/>" + Repeated("</a>", kMaxXmlDepth - 2);
    WriteConfig("<config><render fullscreen=\"false\" width=\"800\" height=\"600\"/>" + deep + "</config>");
    LauncherForm form(ConfigPath());
    form.Load();
    form.resolution = 4;
    form.Save();
    Saved saved(ConfigPath());
    EXPECT_EQ(saved["width"], "1600");
    // Finding the innermost element after a reload shows that saving wrote the full depth and that
    // the result is still within the reader's limit.
    EXPECT_NE(saved.document.FirstElement("b"), nullptr);
}

TEST_F(LauncherFormTest, MessagesUseTheConfigNameAsSpelled) {
    // The form's own name for the file is "data\config.xml"; it reaches the
    // file system as data/config.xml.
    std::filesystem::create_directory(folder / "data");
    // The height is left out on purpose, so that Save fails and gives a message to check.
    WriteText(folder / "data/config.xml", Config("fullscreen=\"true\" width=\"640\""));
    std::filesystem::path previous = std::filesystem::current_path();
    // The form's default name is relative, so the working folder has to be the one holding data.
    // It is shared by the whole process, and is put back at the end before the fixture removes the
    // folder.
    std::filesystem::current_path(folder.Path());
    LauncherForm form;
    form.Load();
    EXPECT_EQ(form.resolution, 0);
    // Selecting a size is what makes Save need the height.
    form.resolution = 1;
    try {
        form.Save();
        // ADD_FAILURE lets the test go on, where FAIL would return at once and skip restoring the
        // working folder.
        ADD_FAILURE() << "saving a size without a height attribute succeeded";
    } catch (const LauncherError& e) {
        EXPECT_STREQ(e.what(), "The render element of data\\config.xml has no height attribute");
    }
    std::filesystem::current_path(previous);
}

TEST_F(LauncherFormTest, FailedSaveReportsAndLeavesNoTemporaryFile) {
    std::filesystem::create_directory(folder / "data");
    const std::string path = folder / "data/config.xml";
    WriteText(path, Config("fullscreen=\"true\" width=\"640\" height=\"480\""));
    LauncherForm form(path);
    form.Load();
    // Removed only after Load, so the form already has the document and the failure comes from
    // writing it.
    std::filesystem::remove_all(folder / "data");
    try {
        form.Save();
        FAIL() << "saving into a removed folder succeeded";
    } catch (const LauncherError& e) {
        EXPECT_NE(std::string(e.what()).find("Couldn't save " + path), std::string::npos) << e.what();
    }
    // Save must not create the missing folder again, with or without a file in it.
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST_F(LauncherFormTest, SaveReplacesTheFileWholeAndKeepsItsPermissions) {
    WriteConfig(Config("fullscreen=\"true\" width=\"640\" height=\"480\""));
    // A mode unlike the usual 0644 of a new file, so a replacement that took the default
    // permissions would be noticed.
    ASSERT_EQ(chmod(ConfigPath().c_str(), 0640), 0);
    LauncherForm form(ConfigPath());
    form.Load();
    form.resolution = 2;
    form.Save();

    struct stat info;
    ASSERT_EQ(stat(ConfigPath().c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0640u);
    int files = 0;
    // Anything besides config.xml here would be a temporary file left behind by Save.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_EQ(entry.path().filename(), "config.xml");
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(Saved(ConfigPath())["width"], "1024");
}

TEST_F(LauncherFormTest, SavedFileIsPlainUtf8WhateverItWasLoadedAs) {
    // "é" in Latin-1 must survive the round trip as the same character.
    WriteConfig(std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<config>"
                            "<render fullscreen=\"false\" width=\"640\" height=\"480\"/>"
                            "<campaign fileName=\"caf\xE9.xml\"/></config>\n"));
    LauncherForm form(ConfigPath());
    form.Load();
    form.Save();
    std::string text = ReadText(ConfigPath());
    // Searching backwards from position 0 can match only at the very start, so this also fails if
    // anything, such as a byte order mark, comes before the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u) << text;
    // The single Latin-1 byte E9 becomes the two bytes C3 A9 in UTF-8. Copying the old byte under
    // the new declaration would not be valid UTF-8.
    EXPECT_EQ(Saved(ConfigPath(), "campaign")["fileName"], "caf\xC3\xA9.xml");
}

}  // namespace
