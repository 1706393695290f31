// xml_test.cpp - parsing with its alerts, the attribute readers and the
// number parsers, and whole text files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/TextFile.h"
#include "foundation/Xml.h"
#include "platform/win32/platform.h"

namespace {

const std::string kFixtures = FIXTURE_DIR;

class XmlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XmlInitialize(); }
    static void TearDownTestSuite() { XmlTerminate(); }
    void SetUp() override {
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts.push_back(text); });
    }
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }

    DOM_Document parse(const char* name) {
        DOM_Document doc;
        ParseXml(doc, (kFixtures + "/" + name).c_str(), false);
        return doc;
    }
    std::string attribute(DOM_Node node, const char* name) {
        char* text = XmlGetAttribute(node, name);
        std::string result = text;
        delete[] text;
        return result;
    }

    std::vector<std::string> alerts;
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST_F(XmlTest, ReadsAttributesOfTheFirstElement) {
    DOM_Document doc = parse("good.xml");
    ASSERT_FALSE(doc.isNull());
    EXPECT_TRUE(alerts.empty());
    DOM_NodeList renders = doc.getElementsByTagName("render");
    ASSERT_EQ(renders.getLength(), 2u);
    DOM_Node render = renders.item(0);
    EXPECT_TRUE(ParseBool(attribute(render, "fullscreen").c_str()));
    EXPECT_EQ(XmlGetAttributeInt(render, "width"), 12);
    EXPECT_EQ(XmlGetAttributeInt(render, "height"), -7);
    EXPECT_EQ(XmlGetAttributeInt(render, "word"), 0);
    EXPECT_EQ(XmlGetAttributeInt(render, "name"), 0);
    EXPECT_EQ(XmlGetAttributeFloat(render, "depth"), 6.5f);
    EXPECT_EQ(XmlGetAttributeFloat(render, "scale"), 100.0f);
    EXPECT_EQ(XmlGetAttributeInt(renders.item(1), "width"), 1);
}

TEST_F(XmlTest, MissingAttributeOrNodeGivesEmptyText) {
    DOM_Document doc = parse("good.xml");
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(attribute(doc.getElementsByTagName("render").item(0), "nothere"), "");
    EXPECT_EQ(attribute(doc.getElementsByTagName("campaign").item(0), "fileName"), "");
    EXPECT_EQ(attribute(DOM_Node(), "x"), "");
    EXPECT_EQ(XmlGetAttributeInt(DOM_Node(), "x"), 0);
}

TEST_F(XmlTest, WarningAlertsAndKeepsTheDocument) {
    DOM_Document doc = parse("warning.xml");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(startsWith(alerts[0], "Error at file ")) << alerts[0];
    EXPECT_NE(alerts[0].find(", line 5, char "), std::string::npos) << alerts[0];
    EXPECT_NE(alerts[0].find("\n\n Message: "), std::string::npos);
    EXPECT_FALSE(doc.isNull());
}

TEST_F(XmlTest, ValidityErrorGivesNoDocument) {
    DOM_Document doc = parse("invalid.xml");
    EXPECT_TRUE(doc.isNull());
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_TRUE(startsWith(alerts[0], "Error at file "));
    EXPECT_EQ(alerts.back(), "\nErrors occured, no output available\n");
}

TEST_F(XmlTest, UnreadableFilesGiveNoDocumentAndAnAlert) {
    for (const char* name : {"missing.xml", "notxml.xml"}) {
        alerts.clear();
        DOM_Document doc = parse(name);
        EXPECT_TRUE(doc.isNull()) << name;
        ASSERT_EQ(alerts.size(), 1u) << name;
        EXPECT_TRUE(startsWith(alerts[0], "Error at file ")) << alerts[0];
        EXPECT_TRUE(doc.getElementsByTagName("item").getLength() == 0);
    }
}

// "data\" alone, as a config without a campaign asks for: a folder.
TEST_F(XmlTest, AFolderGivesNoDocumentAndOneAlertNamingIt) {
    const std::string folder = kFixtures + "/";
    DOM_Document doc;
    ParseXml(doc, folder.c_str(), false);
    EXPECT_TRUE(doc.isNull());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Error at file " + folder + ", line 0, char 0\n\n Message: the path names a folder, not a file");
}

TEST_F(XmlTest, FatalErrorAfterTheRootKeepsWhatWasRead) {
    DOM_Document doc = parse("truncated.xml");
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(doc.getElementsByTagName("item").getLength(), 1u);
}

TEST_F(XmlTest, BackslashPathsReachTheFile) {
    std::string path = kFixtures + "\\good.xml";
    DOM_Document doc;
    ParseXml(doc, path.c_str(), false);
    EXPECT_FALSE(doc.isNull());
}

TEST_F(XmlTest, DocumentOutlivesItsParseAndListsKeepItAlive) {
    DOM_NodeList items;
    {
        DOM_Document doc = parse("truncated.xml");
        items = doc.getElementsByTagName("item");
    }
    ASSERT_EQ(items.getLength(), 1u);
    EXPECT_EQ(attribute(items.item(0), "file"), "a.xml");
    EXPECT_TRUE(items.item(5).isNull());
}

TEST(NumberParsers, TextForms) {
    struct {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {
        {"12abc", 12, 12.0f}, {" -7", -7, -7.0f},   {"abc", 0, 0.0f},     {"", 0, 0.0f},
        {"6.5", 6, 6.5f},     {"1e2", 1, 100.0f},   {"+3", 3, 3.0f},      {"1e", 1, 1.0f},
        {".5", 0, 0.5f},      {"-", 0, 0.0f},       {"inf", 0, 0.0f},     {"nan", 0, 0.0f},
        {"0x1A", 0, 0.0f},    {"2.5e-1x", 2, 0.25f}, {"99999999999", 2147483647, 99999999999.0f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.asInt) << '"' << c.text << '"';
        EXPECT_EQ(StringToFloat(c.text), c.asFloat) << '"' << c.text << '"';
    }
}

TEST(NumberParsers, ParseBoolIsExactlyTrue) {
    EXPECT_TRUE(ParseBool("true"));
    for (const char* text : {"True", " true", "1", "false", "true ", ""}) EXPECT_FALSE(ParseBool(text)) << text;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(TextFile, WriteReplacesTheWholeFile) {
    std::string path = ::testing::TempDir() + "textfile_test.txt";
    WriteTextFile(path.c_str(), "first text\n");
    WriteTextFile(path.c_str(), "second\n");
    EXPECT_EQ(slurp(path), "second\n");
    WriteTextFile(path.c_str(), "");
    EXPECT_EQ(slurp(path), "");
    WriteTextFile("/nonexistent-folder/x.txt", "skipped");  // no report, no crash

    WriteTextFile(path.c_str(), "abcdef");
    char* buffer = nullptr;
    ReadTextFile(path.c_str(), buffer, 4);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    delete[] buffer;
    char* untouched = nullptr;
    ReadTextFile("/nonexistent-folder/x.txt", untouched, 4);
    EXPECT_EQ(untouched, nullptr);
}

}  // namespace
