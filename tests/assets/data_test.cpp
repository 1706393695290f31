// The data files read back with Xerces-C directly: no grammar declared,
// every attribute the game requires present, names that resolve to files,
// and a campaign whose difficulty rises.

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/HandlerBase.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include "tests/assets/GeneratedAssets.h"

using namespace xercesc;
namespace fs = std::filesystem;

namespace {

// Counts every report instead of acting on it. HandlerBase's own fatalError throws, so without the
// override a malformed file would end the test with an exception and not a failed Clean.
class CountingHandler : public HandlerBase {
public:
    void warning(const SAXParseException&) override { ++problems; }
    void error(const SAXParseException&) override { ++problems; }
    void fatalError(const SAXParseException&) override { ++problems; }
    int problems = 0;
};

// Holds copies of the attribute text, so an element stays usable after its XmlFile is gone.
// Looking up an absent name with [] yields an empty string, while at() throws.
struct Element {
    std::map<std::string, std::string> attributes;
};

// All elements of the tag name, in document order; the file must parse
// with automatic validation and no problem at all.
class XmlFile {
public:
    explicit XmlFile(const std::string& path) {
        // Xerces must be initialised before the parser is created. Calls to Initialize and
        // Terminate are counted, so several XmlFile objects may be alive at once, as in the
        // campaign test.
        XMLPlatformUtils::Initialize();
        parser = std::make_unique<XercesDOMParser>();
        parser->setValidationScheme(XercesDOMParser::Val_Auto);
        parser->setErrorHandler(&handler);
        parser->parse(path.c_str());
    }
    ~XmlFile() {
        // The parser has to go before Terminate. Left to the member's own destructor, it would be
        // freed after Xerces had shut down.
        parser.reset();
        XMLPlatformUtils::Terminate();
    }
    // A document type declaration fails the check even if the parse reported nothing, since the
    // files are meant to declare no grammar.
    bool Clean() const { return handler.problems == 0 && parser->getDocument() && !parser->getDocument()->getDoctype(); }
    // Reads through the document pointer unchecked, so a document must exist, which Clean
    // confirms.
    std::vector<Element> All(const char* tag) const {
        std::vector<Element> out;
        XMLCh* name = XMLString::transcode(tag);
        DOMNodeList* list = parser->getDocument()->getElementsByTagName(name);
        XMLString::release(&name);
        for (XMLSize_t i = 0; i < list->getLength(); ++i) {
            Element e;
            DOMNamedNodeMap* attrs = list->item(i)->getAttributes();
            for (XMLSize_t a = 0; a < attrs->getLength(); ++a) {
                char* key = XMLString::transcode(attrs->item(a)->getNodeName());
                char* value = XMLString::transcode(attrs->item(a)->getNodeValue());
                // The strings are copied into the map before the transcoded buffers are released
                // just below.
                e.attributes[key] = value;
                XMLString::release(&key);
                XMLString::release(&value);
            }
            out.push_back(e);
        }
        return out;
    }

private:
    CountingHandler handler;
    std::unique_ptr<XercesDOMParser> parser;
};

// Indexed by asteroid type. Dividing mass by the factor gives the damage needed: mass 30 takes 30
// for type 0 but 30 / 0.15 = 200 for type 7 or 8.
const double kArmour[9] = {1.0, 0.85, 0.65, 0.5, 0.4, 0.35, 0.25, 0.15, 0.15};

}  // namespace

TEST(DataFiles, ConfigIsAWindowed800By600GameNamingItsCampaign) {
    XmlFile config(GeneratedDir() + "/data/config.xml");
    ASSERT_TRUE(config.Clean());
    auto render = config.All("render");
    ASSERT_EQ(render.size(), 1u);
    EXPECT_EQ(render[0].attributes["fullscreen"], "false");
    EXPECT_EQ(render[0].attributes["width"], "800");
    EXPECT_EQ(render[0].attributes["height"], "600");
    auto campaign = config.All("campaign");
    ASSERT_EQ(campaign.size(), 1u);
    EXPECT_TRUE(fs::is_regular_file(GeneratedDir() + "/data/" + campaign[0].attributes["fileName"]));
}

TEST(DataFiles, CampaignAlternatesLevelsAndPictureScreensWithRisingDifficulty) {
    XmlFile config(GeneratedDir() + "/data/config.xml");
    // Copied into a string because the vector that All returns is gone at the end of this
    // statement.
    const std::string campaignName = config.All("campaign")[0].attributes["fileName"];
    XmlFile campaign(GeneratedDir() + "/data/" + campaignName);
    ASSERT_TRUE(campaign.Clean());
    ASSERT_FALSE(campaign.All("campaign")[0].attributes["name"].empty());
    auto items = campaign.All("item");
    ASSERT_LE(items.size(), 64u);

    std::set<int> types;
    std::vector<double> effort;  // damage needed to clear each level
    // Only a level directly after a level fails. Picture screens may follow each other, and the
    // campaign may open with either kind.
    bool previousWasLevel = false;
    for (auto& item : items) {
        const std::string type = item.attributes["type"], file = item.attributes["file"];
        ASSERT_TRUE(type == "LEVEL" || type == "INFOSCREEN") << type;
        if (type == "INFOSCREEN") {
            EXPECT_TRUE(DecodePng(GeneratedDir() + "/textures/" + file).ok) << file;
            previousWasLevel = false;
            continue;
        }
        EXPECT_FALSE(previousWasLevel) << "two levels without a picture screen between them at " << file;
        previousWasLevel = true;
        XmlFile level(GeneratedDir() + "/data/" + file);
        ASSERT_TRUE(level.Clean()) << file;
        auto header = level.All("level");
        ASSERT_EQ(header.size(), 1u) << file;
        EXPECT_FALSE(header[0].attributes["name"].empty()) << file;
        // A missing attribute leaves just the folder path, which doesn't decode, so it fails the
        // next check.
        DecodedPng background = DecodePng(GeneratedDir() + "/textures/" + header[0].attributes["backgroundTexture"]);
        EXPECT_TRUE(background.ok && background.width == background.height) << file;
        double work = 0;
        auto asteroids = level.All("asteroid");
        EXPECT_FALSE(asteroids.empty()) << file;
        for (auto& a : asteroids) {
            // A missing or non-numeric attribute throws here and fails the test, where [] would
            // have passed on an empty string.
            double mass = std::stod(a.attributes.at("mass"));
            int t = std::stoi(a.attributes.at("type"));
            // The range must be asserted, not just expected, because the type indexes kArmour
            // below.
            ASSERT_GE(t, 0);
            ASSERT_LE(t, 8);
            EXPECT_GT(mass, 5.0) << file;
            EXPECT_LE(mass, 100.0) << file;  // heavier rocks drop to health 10 at the first hit
            types.insert(t);
            work += mass / kArmour[t];
        }
        if (!effort.empty()) {
            // Strictly greater: a level with the same total as the one before fails too. Picture
            // screens add no entry, so they don't break the comparison.
            EXPECT_GT(work, effort.back()) << file << " is easier than the level before";
        }
        effort.push_back(work);
    }
    EXPECT_GE(effort.size(), 6u);
    // The types were held to 0 to 8 above, so nine distinct values means that none is missing.
    EXPECT_EQ(types.size(), 9u) << "every asteroid type 0 to 8 appears";
}
