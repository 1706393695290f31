// data\config.xml and the campaign file: what each attribute gives, what a
// broken file leaves, and how the campaign steps from item to item.

#include <gtest/gtest.h>

#include <string>

#include "foundation/Xml.h"
#include "foundation/XmlGuard.h"
#include "game/Campaign.h"
#include "game/Config.h"
#include "game/GameGlobals.h"
#include "platform/win32/platform.h"
#include "tests/support/child_usage.h"
#include "tests/support/hostile_xml.h"
#include "tests/game/working_folder.h"

namespace {

// Checks what ReadConfig and ReadCampaign leave in the game's global variables, and how the
// campaign calls move the current item and gameState. A test writes its XML into a working folder,
// calls the reader and compares the globals. Because those globals outlive a test, the fixture
// sets them again before each one, and it counts message boxes instead of showing them. The last
// test runs its oversized or unusual documents in child processes, so that their CPU time can be
// bounded.
class DataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        XmlInitialize();
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts++; });
        // The failure tests expect to find this same 800 by 600 windowed setup, so a change here
        // must be made there too.
        screenWidth = 800;
        screenHeight = 600;
        fullScreen = false;
        campaignFileName = "";
        logText = "";
        campaignItemCount = 0;
        currentCampaignItem = 0;
        gameState = 0;
    }
    void TearDown() override {
        // The hook holds a pointer to this fixture, so it has to go before the fixture is
        // destroyed; a later message box would otherwise write to a dead counter.
        platform::SetMessageBoxHook(nullptr);
        logText = "";
        gameState = 0;
    }
    // The argument is pasted in as raw attribute text, so callers supply the names and the quotes
    // themselves.
    void WriteConfig(const std::string& render) {
        folder.Write("data/config.xml", "<config><render " + render +
                                            "/><campaign fileName=\"camp.xml\"/></config>");
    }

    // What a config file with an error leaves: the defaults, and a log line
    // that says whether a document was read at all.
    void ExpectTheDefaultsAfterAlerts(const char* logLine) {
        EXPECT_GT(alerts, 0);
        EXPECT_FALSE(fullScreen);
        EXPECT_EQ(screenWidth, 800);
        EXPECT_EQ(screenHeight, 600);
        EXPECT_STREQ(campaignFileName.CStr(), "");
        EXPECT_STREQ(logText.CStr(), logLine);
    }

    // The missing-config test writes nothing and relies on this folder starting without
    // data/config.xml.
    WorkingFolder folder;
    int alerts = 0;
};

// Numbering starts at 0, so the file name matches the item's index: a count of 3 gives pic0.png to
// pic2.png. A count of 0 gives an empty string.
std::string Items(const std::string& type, int count) {
    std::string text;
    for (int i = 0; i < count; i++)
        text += "<item type=\"" + type + "\" file=\"pic" + std::to_string(i) + ".png\"/>";
    return text;
}

}  // namespace

TEST_F(DataFileTest, RenderAttributesGiveTheDisplaySettings) {
    // Only the exact lower-case "true" gives full screen. A size is taken from its leading digits,
    // so "800px" gives 800, and an empty width gives 0 rather than the default.
    struct Case {
        const char* render;
        bool fullScreen;
        int width;
        int height;
    } cases[] = {
        {"fullscreen=\"true\" width=\"1024\" height=\"768\"", true, 1024, 768},
        {"fullscreen=\"TRUE\" width=\"640\" height=\"480\"", false, 640, 480},
        {"fullscreen=\"1\" width=\"640\" height=\"480\"", false, 640, 480},
        {"fullscreen=\"false\" width=\"800px\" height=\"600\"", false, 800, 600},
        {"fullscreen=\"false\" width=\"\" height=\"600\"", false, 0, 600},
    };
    // The globals are not reset between rows, so the second row also shows that a full screen
    // setting of true is overwritten with false.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.render);
        WriteConfig(c.render);
        ReadConfig();
        EXPECT_EQ(fullScreen, c.fullScreen);
        EXPECT_EQ(screenWidth, c.width);
        EXPECT_EQ(screenHeight, c.height);
        EXPECT_STREQ(campaignFileName.CStr(), "camp.xml");
    }
    EXPECT_EQ(alerts, 0);
}

TEST_F(DataFileTest, BrokenConfigLeavesTheDefaultsAndStillLogsDone) {
    // The text stops inside the render tag, after two complete attributes; neither true nor 1024
    // may reach the globals.
    folder.Write("data/config.xml", "<config><render fullscreen=\"true\" width=\"1024\"");
    ReadConfig();
    ExpectTheDefaultsAfterAlerts("Loading data\\config.xml...DONE!\n");
    // The campaign is then asked for data\ alone, which names no file.
    ReadCampaign(campaignFileName.CStr());
    EXPECT_EQ(campaignItemCount, 0);
}

TEST_F(DataFileTest, AMissingConfigLeavesTheDefaultsAndTheLogSaysSo) {
    ReadConfig();
    EXPECT_GT(alerts, 0);
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(screenHeight, 600);
    EXPECT_STREQ(campaignFileName.CStr(), "");
    // This ending tells a missing file from a broken one, whose log line ends in DONE!.
    EXPECT_STREQ(logText.CStr(), "Loading data\\config.xml...not read, defaults used\n");
}

TEST_F(DataFileTest, ConfigWithoutRenderElementKeepsAUsableSize) {
    // Without the element the size stays as it was, unlike an empty width attribute, which gives
    // 0.
    folder.Write("data/config.xml", "<config><campaign fileName=\"c.xml\"/></config>");
    ReadConfig();
    EXPECT_EQ(screenWidth, 800);
    EXPECT_EQ(screenHeight, 600);
    EXPECT_STREQ(campaignFileName.CStr(), "c.xml");
}

TEST_F(DataFileTest, ItemTypesAreCaseSensitive) {
    folder.Write("data/camp.xml",
                 "<campaign name=\"Run\">"
                 "<item type=\"LEVEL\" file=\"a.xml\"/><item type=\"INFOSCREEN\" file=\"b.png\"/>"
                 "<item type=\"level\" file=\"c.xml\"/><item type=\"Level\" file=\"d.xml\"/>"
                 "<item type=\"other\" file=\"e.png\"/></campaign>");
    ReadCampaign("camp.xml");
    ASSERT_EQ(campaignItemCount, 5);
    EXPECT_STREQ(campaignName, "Run");
    // Only the exact "LEVEL" gives kind 1. Lower-case and unknown types are kept as kind 0, not
    // dropped, so all five items count.
    int kinds[] = {1, 0, 0, 0, 0};
    const char* files[] = {"a.xml", "b.png", "c.xml", "d.xml", "e.png"};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(campaignItems[i].kind, kinds[i]) << i;
        EXPECT_STREQ(campaignItems[i].file, files[i]) << i;
    }
}

TEST_F(DataFileTest, OnlyTheFirst64ItemsAreRead) {
    // Of the 70 items, indexes 0 to 63 stay and pic64.png to pic69.png are dropped.
    folder.Write("data/camp.xml", "<campaign name=\"Long\">" + Items("INFOSCREEN", 70) + "</campaign>");
    ReadCampaign("camp.xml");
    EXPECT_EQ(campaignItemCount, 64);
    EXPECT_STREQ(campaignItems[63].file, "pic63.png");
}

TEST_F(DataFileTest, MissingCampaignFileLeavesTheCampaignEmpty) {
    // One item is loaded first, so that the later count of 0 shows the failed read clearing the
    // old campaign.
    folder.Write("data/camp.xml", "<campaign name=\"One\">" + Items("INFOSCREEN", 1) + "</campaign>");
    ReadCampaign("camp.xml");
    EXPECT_EQ(campaignItemCount, 1);
    ReadCampaign("missing.xml");
    EXPECT_EQ(campaignItemCount, 0);
    EXPECT_EQ(currentCampaignItem, 0);
}

TEST_F(DataFileTest, CampaignStepsThroughItsItemsAndBackToTheStartScreen) {
    folder.Write("data/camp.xml", "<campaign name=\"Pics\">" + Items("INFOSCREEN", 3) + "</campaign>");
    ReadCampaign("camp.xml");
    StartCampaign();
    EXPECT_EQ(currentCampaignItem, 0);
    EXPECT_EQ(gameState, 4);
    NextCampaignItem();
    NextCampaignItem();
    EXPECT_EQ(currentCampaignItem, 2);
    EXPECT_EQ(gameState, 4);
    NextCampaignItem();  // the last one is done
    EXPECT_EQ(gameState, 0);
    // Stepping back after the end gives item 1, the one before the last item at index 2, and
    // leaves the start screen again.
    PreviousCampaignItem();
    EXPECT_EQ(currentCampaignItem, 1);
    EXPECT_EQ(gameState, 4);
}

TEST_F(DataFileTest, EmptyCampaignStaysOnTheStartScreen) {
    ReadCampaign("missing.xml");
    // Set away from 0 first, since SetUp already left 0 there and the check would pass without any
    // change.
    gameState = 4;
    StartCampaign();
    EXPECT_EQ(gameState, 0);
    gameState = 4;
    NextCampaignItem();
    EXPECT_EQ(gameState, 0);
}

TEST_F(DataFileTest, FilesPastTheReadersLimitsGiveTheirFallbacks) {
    // Holds a valid width, so if the external entity were ever expanded, the width would become
    // 1024 and the check for 800 would fail.
    folder.Write("secret.txt", "1024");
    std::string nested = "<!ENTITY a \"aaaaaaaaaa\">";
    // Each entity refers ten times to the one before: a is 10 characters, b is 100, and so on up
    // to i, which would expand to 1,000,000,000.
    for (char entity = 'b'; entity <= 'i'; ++entity) {
        nested += std::string("<!ENTITY ") + entity + " \"";
        for (int i = 0; i < 10; ++i) nested += std::string("&") + char(entity - 1) + ";";
        nested += "\">";
    }
    const std::string deep = Repeated("<a>", 70000) + Repeated("</a>", 70000);
    // The same head serves both documents, which is why the attribute defaults are declared for
    // render and for campaign.
    const struct {
        const char* what;
        std::string head;   // before the root element
        std::string use;    // the width, and inside the campaign
        std::string inside; // more content of the root element
    } cases[] = {
        {"an external entity", "<!DOCTYPE config [<!ENTITY secret SYSTEM \"secret.txt\">]>", "&secret;", ""},
        {"nested entities", "<!DOCTYPE config [" + nested + "]>", "&i;", ""},
        {"entities in an attribute default",
         "<!DOCTYPE config [" + EmptyEntityChain() +
             "<!ATTLIST render x CDATA \"&e9;\"><!ATTLIST campaign x CDATA \"&e9;\">]>",
         "1024", ""},
        {"nested 70,000 deep", "", "1024", deep},
        // A message for every child, each a box to close.
        {"a root declared empty holding 200,000 children", "<!DOCTYPE config [<!ELEMENT config EMPTY>]>", "1024",
         Repeated("<a/>", 200000)},
        {"an entity of spaces collapsed 10,000 times",
         "<!DOCTYPE config [<!ENTITY s \"" + std::string(90000, ' ') +
             "\"><!ATTLIST render width NMTOKEN #IMPLIED>]>",
         Repeated("&s;", 10000) + "1024", ""},
        {"one ID value 100,000 times", "<!DOCTYPE config [<!ATTLIST x i ID #IMPLIED>]>", "1024",
         Repeated("<x i=\"a\"/>", 100000)},
        {"a content model of 520,000 parts", "<!DOCTYPE config [<!ELEMENT a (" + Repeated("b|", 519999) + "b)>]>",
         "1024", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The parent judges a case by the returned number: 0 for a pass, 1 if the plain campaign
        // did not load, 2 if an expectation failed inside the child.
        ChildUsage usage = RunInChild([&] {
            alerts = 0;
            logText = "";
            folder.Write("data/config.xml", c.head + "<config><render fullscreen=\"true\" width=\"" + c.use +
                                                "\" height=\"768\"/><campaign fileName=\"camp.xml\"/>" +
                                                c.inside + "</config>");
            ReadConfig();
            ExpectTheDefaultsAfterAlerts("Loading data\\config.xml...not read, defaults used\n");
            // The number of boxes must stay bounded however many errors the document holds.
            EXPECT_LE(alerts, int(kMaxXmlMessages + 2));

            // A plain campaign must still load after the refused config, and its one item makes
            // the later count of 0 meaningful.
            folder.Write("data/camp.xml", "<campaign name=\"One\">" + Items("INFOSCREEN", 1) + "</campaign>");
            ReadCampaign("camp.xml");
            if (campaignItemCount != 1) return 1;
            // A bare "1024" matters only as a width, so it is left out here; entity references go
            // in as text so that they are met in this document too.
            folder.Write("data/camp.xml", c.head + "<campaign name=\"One\">" + Items("INFOSCREEN", 1) +
                                              (c.use == "1024" ? "" : c.use) + c.inside + "</campaign>");
            alerts = 0;
            ReadCampaign("camp.xml");
            EXPECT_EQ(campaignItemCount, 0);
            EXPECT_LE(alerts, int(kMaxXmlMessages + 2));
            return ::testing::Test::HasFailure() ? 2 : 0;
        });
        ASSERT_TRUE(usage.finished);
        EXPECT_EQ(usage.result, 0);
        EXPECT_LT(usage.cpuSeconds, CpuBoundSeconds(1.0));
    }
}
