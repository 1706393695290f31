// xml_test.cpp - parsing with its alerts, the attribute readers and the
// number parsers, and whole text files.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/TextFile.h"
#include "foundation/Xml.h"
#include "foundation/XmlGuard.h"
#include "foundation/XmlParseBudget.h"
#include "platform/win32/platform.h"
#include "tests/support/child_usage.h"
#include "tests/support/hostile_xml.h"

namespace {

// Runs the XML parser, the attribute readers, the number parsers and the text file helpers, and
// checks what they return as well as which messages they raise. The XML tests share a fixture that
// collects message boxes in a list, so a test parses a document and then compares both the DOM
// handle and the list. Small cases come from a fixture folder; the cases about limits build their
// text in code, write it to a scratch file and parse that. Inputs that could exhaust memory or
// block are parsed in a child, which reports back a result number and what it used. Tests that
// change the shared parse budget put it back or rely on the stop lasting for one parse.
const std::string kFixtures = FIXTURE_DIR;

// Initialises the XML library once for the whole suite, while the message hook is set and cleared
// around each test. A test that parses more than once has to clear the alerts itself.
class XmlTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { XmlInitialize(); }
    static void TearDownTestSuite() { XmlTerminate(); }
    void SetUp() override {
        // The hook captures this fixture object, which gtest destroys after each test, so TearDown
        // must take it out again or a later message would write into a dead list.
        platform::SetMessageBoxHook([this](const char* text, const char*) { alerts.push_back(text); });
    }
    void TearDown() override { platform::SetMessageBoxHook(nullptr); }

    // The document comes back by value as a handle; a null handle means that the parse gave no
    // document. Messages raised on the way are left in alerts for the caller to check.
    DOM_Document parse(const char* name) {
        DOM_Document doc;
        ParseXml(doc, (kFixtures + "/" + name).c_str(), false);
        return doc;
    }
    // XmlGetAttribute hands over an array that the caller must free with delete[], so the text is
    // copied first. Building the string needs a non-null pointer, which is why a missing attribute
    // must give an empty text and not null.
    std::string attribute(DOM_Node node, const char* name) {
        char* text = XmlGetAttribute(node, name);
        std::string result = text;
        delete[] text;
        return result;
    }

    std::vector<std::string> alerts;
};

// Searching backwards from position 0 can match only at the very start, so the rest of a long
// message is never scanned.
bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

TEST_F(XmlTest, ReadsAttributesOfTheFirstElement) {
    DOM_Document doc = parse("good.xml");
    ASSERT_FALSE(doc.isNull());
    EXPECT_TRUE(alerts.empty());
    DOM_NodeList renders = doc.getElementsByTagName("render");
    // Asserted rather than expected, because the lines below read items 0 and 1.
    ASSERT_EQ(renders.getLength(), 2u);
    DOM_Node render = renders.item(0);
    EXPECT_TRUE(ParseBool(attribute(render, "fullscreen").c_str()));
    EXPECT_EQ(XmlGetAttributeInt(render, "width"), 12);
    EXPECT_EQ(XmlGetAttributeInt(render, "height"), -7);
    EXPECT_EQ(XmlGetAttributeInt(render, "word"), 0);
    EXPECT_EQ(XmlGetAttributeInt(render, "name"), 0);
    EXPECT_EQ(XmlGetAttributeFloat(render, "depth"), 6.5f);
    EXPECT_EQ(XmlGetAttributeFloat(render, "scale"), 100.0f);
    // The second element is read to show that the readers go by the node they are given and not by
    // the first element with that tag.
    EXPECT_EQ(XmlGetAttributeInt(renders.item(1), "width"), 1);
}

TEST_F(XmlTest, MissingAttributeOrNodeGivesEmptyText) {
    DOM_Document doc = parse("good.xml");
    ASSERT_FALSE(doc.isNull());
    EXPECT_EQ(attribute(doc.getElementsByTagName("render").item(0), "nothere"), "");
    EXPECT_EQ(attribute(doc.getElementsByTagName("campaign").item(0), "fileName"), "");
    // A default-made node is null, as is the result of a lookup that found nothing, so callers can
    // read attributes without testing the node first.
    EXPECT_EQ(attribute(DOM_Node(), "x"), "");
    EXPECT_EQ(XmlGetAttributeInt(DOM_Node(), "x"), 0);
}

// A warning uses the same "Error at file" wording as an error, so the text cannot tell them apart;
// what differs is that the document is kept and no closing "Errors occured" message follows.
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
    // At least one alert for the fault itself and then the closing one, which has to be the last.
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_TRUE(startsWith(alerts[0], "Error at file "));
    EXPECT_EQ(alerts.back(), "\nErrors occured, no output available\n");
}

TEST_F(XmlTest, UnreadableFilesGiveNoDocumentAndAnAlert) {
    for (const char* name : {"missing.xml", "notxml.xml"}) {
        alerts.clear();
        DOM_Document doc = parse(name);
        EXPECT_TRUE(doc.isNull()) << name;
        // Exactly one alert: a file that cannot be read at all does not get the closing "Errors
        // occured" message that a validity error gets.
        ASSERT_EQ(alerts.size(), 1u) << name;
        EXPECT_TRUE(startsWith(alerts[0], "Error at file ")) << alerts[0];
        // A null document can still be searched and gives an empty list, so a caller's loop over
        // the elements simply does nothing.
        EXPECT_TRUE(doc.getElementsByTagName("item").getLength() == 0);
    }
}

// Unlike a validity error, a fatal error past the root's start leaves a usable but partial
// document. A caller that checks only for null will go on with the elements read before the break,
// here one item.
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
    // Declared outside the block so that it outlives the document handle. The nodes must stay
    // readable through the list alone, and an index past its end must give a null node.
    DOM_NodeList items;
    {
        DOM_Document doc = parse("truncated.xml");
        items = doc.getElementsByTagName("item");
    }
    ASSERT_EQ(items.getLength(), 1u);
    EXPECT_EQ(attribute(items.item(0), "file"), "a.xml");
    EXPECT_TRUE(items.item(5).isNull());
}

//==============================================================================
// Limits: files written by the tests themselves
//==============================================================================
// A level's internal subset that declares what a level holds, so that the
// validation the subset asks for passes and only the limits can refuse.
const char* const kLevelDeclarations =
    "<!ELEMENT level ANY><!ATTLIST level name CDATA #IMPLIED backgroundTexture CDATA #IMPLIED>"
    "<!ELEMENT asteroid EMPTY><!ATTLIST asteroid mass CDATA #IMPLIED type CDATA #IMPLIED>";

// The name and content go in unescaped, so a caller can pass live references such as "&lol9;". The
// extra subset follows the common declarations and may use or add to them.
std::string levelWith(const std::string& subset, const std::string& name, const std::string& content = "") {
    return std::string("<?xml version=\"1.0\"?>\n<!DOCTYPE level [") + kLevelDeclarations + subset +
           "]>\n<level name=\"" + name + "\" backgroundTexture=\"b.png\">" + content + "</level>\n";
}

// lol9 expands to 10^9 times "lol".
std::string laughs() {
    // Each entity refers ten times to the one before: lol1 stands for 10 copies, lol2 for 100, and
    // so on up to lol9. The subset itself stays under a kilobyte, so no bound on file size could
    // catch it.
    std::string subset = "<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        subset += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) subset += "&lol" + std::to_string(i - 1) + ";";
        subset += "\">";
    }
    return subset;
}

// Joins before, a running number and after: numbered("<e", "/>", 3) gives <e0/><e1/><e2/>, three
// different names. In a choice list each item ends in its separator, so callers add one last name
// by hand: numbered("e", "|", 29) + "a" makes 30 names.
std::string numbered(const char* before, const char* after, size_t count, size_t repeats = 1) {
    std::string text;
    for (size_t r = 0; r < repeats; ++r)
        for (size_t i = 0; i < count; ++i) text += before + std::to_string(i) + after;
    return text;
}

// An empty subset leaves out the DOCTYPE altogether, and then undeclared elements raise no
// validity errors. Declaration, subset and root each take one line, which the test of message
// order relies on.
std::string document(const std::string& subset, const std::string& root) {
    return "<?xml version=\"1.0\"?>\n" + (subset.empty() ? "" : "<!DOCTYPE level [" + subset + "]>\n") + root + "\n";
}

// Written in binary so that the file has exactly the size of the text, which the tests at the size
// bound need. The temporary stream closes at the end of its statement, so the file is complete
// before the path is returned. A name used again replaces the earlier file.
std::string scratchFile(const std::string& name, const std::string& text) {
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// Each input must be refused with a message, within a bound on memory and processor time, and
// without leaving parser blocks behind. Most of the files are cheap to write but costly to expand,
// validate or report on.
TEST_F(XmlTest, FilesPastTheLimitsGiveNoDocumentQuicklyAndInLittleMemory) {
    // The marker text lets the checks below see whether the contents of an external file ever
    // reach a message.
    const std::string local = scratchFile("xml_guard_secret.txt", "SECRET-TEXT");
    // Lies in the same folder as the case file, so the relative system identifier names a file
    // that exists; the refusal cannot be put down to a missing DTD.
    scratchFile("xml_guard_level.dtd", "<!ENTITY title \"from the external DTD\">");
    std::string manyLongReferences;
    // The references take 60,000 bytes and the entity 100,000, so a file of about 160 kB would
    // expand to 10^9 characters.
    for (int i = 0; i < 10000; ++i) manyLongReferences += "&long;";
    const struct {
        const char* what;
        // Where only the cost should refuse a file, the document is otherwise valid. The model
        // with the exponential automaton needs one a followed by 18 more children, and the 19
        // children given match it. In the list of attribute defaults, copying all earlier ones for
        // each of 1,990 declarations would make 0 + 1 + ... + 1,989, nearly two million copies.
        // The 2,000 choices tried for 90,000 children would come to 180 million comparisons.
        std::string text;
        // Peak memory the child may gain, in megabytes, set for each case from 16 to 128 because
        // some inputs are refused only after more of them has been held.
        long maxGrowthMb;
    } cases[] = {
        {"entities nested in an attribute", levelWith(laughs(), "&lol9;"), 16},
        {"entities nested in the content", levelWith(laughs(), "x", "&lol9;"), 16},
        // 10,000 references to a 100,000-character entity: 10^9 characters.
        {"a long entity referred to often",
         levelWith("<!ENTITY long \"" + std::string(100000, 'a') + "\">", manyLongReferences), 128},
        {"an external entity in the content",
         levelWith("<!ENTITY secret SYSTEM \"" + local + "\">", "t", "<asteroid mass=\"5\" type=\"0\"/>&secret;"), 16},
        {"an external entity in an attribute", levelWith("<!ENTITY secret SYSTEM \"" + local + "\">", "&secret;"), 16},
        {"an external DTD beside the file",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE level SYSTEM \"xml_guard_level.dtd\">\n<level name=\"&title;\"/>\n", 16},
        {"an external DTD on the network",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE level SYSTEM \"http://127.0.0.1:9/level.dtd\">\n<level name=\"t\"/>\n", 16},
        {"a file past the size bound",
         "<?xml version=\"1.0\"?>\n<level name=\"t\"/>\n<!--" + std::string(kMaxXmlFileBytes, ' ') + "-->\n", 16},
        {"entities nested in an attribute default",
         levelWith(EmptyEntityChain() + "<!ATTLIST level x CDATA \"&e9;\">", "t"), 16},
        {"parameter entities nested in the DTD", levelWith(EmptyEntityChain("% ") + "%e9;", "t"), 16},
        {"one element with 100,000 attributes",
         document("", "<level " + numbered("a", "=\"\" ", 100000) + "/>"), 64},
        {"110,000 element names", document("", "<level>" + numbered("<e", "/>", 110000) + "</level>"), 32},
        {"55,000 entity names", document(numbered("<!ENTITY e", " \"\">", 55000), "<level/>"), 32},
        {"each list of attributes copying the defaults before it",
         document(numbered("<!ATTLIST level a", " CDATA \"\">", 1990), "<level/>"), 32},
        {"nested 149,000 deep", document("", Repeated("<a>", 149000) + Repeated("</a>", 149000)), 32},
        {"a content model nested 150,000 deep",
         document("<!ELEMENT level " + Repeated("(", 150000) + "a" + Repeated(")*", 150000) +
                      "><!ELEMENT a EMPTY>",
                  "<level><a/></level>"),
         32},
        {"a choice of 2,000 elements checked for each of 90,000 children",
         document("<!ELEMENT level (" + numbered("e", "|", 1999) + "a)*><!ELEMENT a EMPTY>",
                  "<level>" + Repeated("<a/>", 90000) + "</level>"),
         32},
        // 2^18 states from a file of 250 bytes.
        {"a content model whose automaton grows exponentially",
         document("<!ELEMENT level ((a|b)*,a" + Repeated(",(a|b)", 18) + ")><!ELEMENT a EMPTY><!ELEMENT b EMPTY>",
                  "<level>" + Repeated("<a/>", 19) + "</level>"),
         32},
        {"a list of 60,000 values checked for each of 40,000 attributes",
         document("<!ELEMENT level ANY><!ELEMENT a EMPTY><!ATTLIST a x (" + numbered("v", "|", 59999) +
                      "v) #IMPLIED>",
                  "<level>" + Repeated("<a x=\"v\"/>", 40000) + "</level>"),
         32},
        // Each of these gives the parser a message for every element,
        // attribute, token or declaration.
        {"a root declared empty holding 200,000 children",
         document("<!ELEMENT level EMPTY>", "<level>" + Repeated("<a/>", 200000) + "</level>"), 32},
        {"an IDREFS attribute of 120,000 tokens",
         document("<!ELEMENT level EMPTY><!ATTLIST level r IDREFS #IMPLIED>",
                  "<level r=\"" + numbered("i", " ", 120000) + "\"/>"),
         64},
        {"110,000 undeclared attributes",
         document("<!ELEMENT level ANY><!ELEMENT a EMPTY>", "<level>" + Repeated("<a z=\"\"/>", 110000) + "</level>"),
         32},
        {"one element with 95,000 undeclared attributes",
         document("<!ELEMENT level EMPTY>", "<level " + numbered("a", "=\"\" ", 95000) + "/>"), 32},
        {"a notation declared 40,000 times", document(Repeated("<!NOTATION n SYSTEM \"x\">", 40000), "<level/>"), 32},
        {"an attribute declared 2,000 times",
         document(Repeated("<!ATTLIST level a CDATA \"\">", 2000), "<level/>"), 32},
        // 10^10 spaces read and collapsed, none of them kept.
        {"an entity of 900,000 spaces in an attribute that collapses them, 10,000 times",
         document("<!ENTITY s \"" + std::string(900000, ' ') + "\"><!ATTLIST level z NMTOKEN #IMPLIED>",
                  "<level z=\"" + Repeated("&s;", 10000) + "x\"/>"),
         32},
        {"one ID value 100,000 times",
         document("<!ATTLIST x i ID #IMPLIED>", "<level>" + Repeated("<x i=\"a\"/>", 100000) + "</level>"), 32},
        // Refused by the memory it takes while Xerces builds it, before any
        // part of it can be counted.
        {"a content model of 520,000 parts",
         document("<!ELEMENT a (" + Repeated("b|", 519999) + "b)>", "<level/>"), 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratchFile("xml_guard_case.xml", c.text);
        // A child keeps the cases apart: its peak memory and processor time belong to this input
        // alone, and a crash or an endless parse ends the child and not the test program. Its
        // checks come back as different numbers, so a wrong result names the check that failed.
        ChildUsage usage = RunInChild([&] {
            alerts.clear();
            // The baseline is taken before the parse, so blocks that were already alive are not
            // counted against it.
            const size_t blocks = XmlParseBudget::Instance().LiveBlocks();
            DOM_Document doc;
            ParseXml(doc, path.c_str(), false);
            if (!doc.isNull()) return 1;
            if (alerts.empty() || !startsWith(alerts[0], "Error at file ")) return 2;
            for (const std::string& alert : alerts)
                if (alert.find("SECRET-TEXT") != std::string::npos) return 3;
            // Every message, the refusal, and "Errors occured".
            if (alerts.size() > kMaxXmlMessages + 2) return 4;
            // Nothing the parse made outlives it.
            if (XmlParseBudget::Instance().LiveBlocks() != blocks) return 5;
            return 0;
        });
        // Without a finished child neither the result nor the measurements mean anything.
        ASSERT_TRUE(usage.finished);
        EXPECT_EQ(usage.result, 0);
        // The case gives megabytes and the measurement is in kilobytes, so 16 becomes 16,384
        // before the bound is worked out.
        EXPECT_LT(usage.peakGrowthKb, PeakGrowthBoundKb(c.maxGrowthMb * 1024));
        // Processor time rather than elapsed time, so that waiting for a busy machine does not
        // count.
        EXPECT_LT(usage.cpuSeconds, CpuBoundSeconds(1.0));
    }
}

// Every message is a box for the player to close: a few faults are each
// shown, in order; past the bound the parse ends with one message saying so
// and "Errors occured", and gives no document.
TEST_F(XmlTest, AFewProblemsAreEachShownAndManyEndTheParseWithOneMessage) {
    const std::string undeclared = "<!ELEMENT level EMPTY>";
    const struct {
        const char* what;
        std::string text;
        // Four declarations of one notation give three warnings, as the first is no fault.
        // Undeclared children of an element declared empty give one error each plus one for the
        // parent's content: were the bound 10, nine children would just reach it and ten would go
        // past.
        size_t problems;    // shown, each at its own place
        // True when the parse itself was cut off by the bound on messages. Errors that stay within
        // it also cost the document, but without this extra message.
        bool refused;
        // Warnings alone keep the document, yet too many of them lose it just as errors do.
        bool document;
    } cases[] = {
        {"three warnings", document("<!ELEMENT level EMPTY>" + Repeated("<!NOTATION n SYSTEM \"x\">", 4), "<level/>"), 3, false, true},
        {"as many errors as are shown",
         document(undeclared, "<level>" + Repeated("<a/>", kMaxXmlMessages - 1) + "</level>"), kMaxXmlMessages,
         false, false},
        {"one error more", document(undeclared, "<level>" + Repeated("<a/>", kMaxXmlMessages) + "</level>"),
         kMaxXmlMessages, true, false},
        {"warnings past the bound", document("<!ELEMENT level EMPTY>" + Repeated("<!NOTATION n SYSTEM \"x\">", 40), "<level/>"),
         kMaxXmlMessages, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        const std::string path = scratchFile("xml_guard_problems.xml", c.text);
        DOM_Document doc;
        ParseXml(doc, path.c_str(), false);
        EXPECT_EQ(doc.isNull(), !c.document);
        // The last column seen. The problems of a case all lie on one line of the file, so
        // comparing columns is enough, and asking for a strict increase also catches a message
        // shown twice.
        size_t at = 0;
        for (size_t i = 0; i < c.problems; ++i) {
            ASSERT_GT(alerts.size(), i);
            EXPECT_TRUE(startsWith(alerts[i], ("Error at file " + path + ", line ").c_str())) << alerts[i];
            // In the order of the file.
            size_t column = alerts[i].find(", char ");
            ASSERT_NE(column, std::string::npos);
            // Skips the seven characters of ", char "; the conversion stops by itself at the line
            // break after the number.
            size_t here = std::stoul(alerts[i].substr(column + 7));
            EXPECT_GT(here, at) << alerts[i];
            at = here;
        }
        // Whatever follows the expected problems must match exactly, so one message too many fails
        // as surely as a missing one.
        std::vector<std::string> rest(alerts.begin() + std::min(alerts.size(), c.problems), alerts.end());
        std::vector<std::string> after;
        if (c.refused)
            after.push_back("Error at file " + path +
                            ", line 0, char 0\n\n Message: the parser reports too many problems to show");
        if (!c.document) after.push_back("\nErrors occured, no output available\n");
        EXPECT_EQ(rest, after);
    }
}

// A parse may be stopped wherever Xerces is: at each allocation of parses
// that take in every kind of declaration, reference and fault in turn, it is
// refused, and nothing it made is left.
TEST_F(XmlTest, AParseStoppedAtAnyAllocationLeavesNothing) {
    const struct {
        const char* what;
        // The first text uses an element c that is declared only through the parameter entity, so
        // it is valid only if that entity was expanded. It also refers to the ID "h" before the
        // element that carries it.
        std::string text;
        // Whether an undisturbed parse gives a document. The text that is cut short does, because
        // a fatal error keeps what was read; the one with validity errors does not.
        bool document;
    } cases[] = {
        {"every kind of declaration and reference",
         levelWith("<!ENTITY belt \"Belt &amp; more\"><!ENTITY % more \"<!ELEMENT c EMPTY>\">%more;"
                   "<!ELEMENT group (asteroid|a|(b,c?))*><!ELEMENT a EMPTY><!ELEMENT b (#PCDATA|a)*>"
                   "<!ATTLIST group id ID #IMPLIED ref IDREF #IMPLIED refs IDREFS #IMPLIED kind (x|y) \"x\""
                   " size NMTOKEN \"&#49;\" n NOTATION (n) #IMPLIED e ENTITY #IMPLIED>"
                   "<!NOTATION n SYSTEM \"n\"><!ENTITY pic SYSTEM \"pic.png\" NDATA n>",
                   "&belt;",
                   "<?pi text?><!-- note --><![CDATA[<text>]]>&belt;&#x10000;<asteroid mass=\"5\" type=\"0\"/>"
                   "<group id=\"g\" ref=\"g\" refs=\"g h\" size=\" 7 \" n=\"n\" e=\"pic\"><a/><b>t<a/></b></group>"
                   "<group id=\"h\" kind=\"y\"><b/><c/></group>"),
         true},
        {"validity errors and warnings",
         document("<!ELEMENT level (a)+><!ELEMENT a EMPTY><!ATTLIST a r IDREF #REQUIRED k (x|y) #FIXED \"x\">"
                  "<!ATTLIST a r CDATA #IMPLIED>",
                  "<level><a r=\"nope\" k=\"y\"/><b/><a/></level>"),
         false},
        {"ISO-8859-1 cut short",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<config name=\"caf\xe9\"><render fullscreen=\"true\"/><camp",
         true},
    };
    // One budget object serves every parse in the program, so its counts and limits carry over
    // from test to test.
    XmlParseBudget& budget = XmlParseBudget::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = scratchFile("xml_guard_stopped.xml", c.text);
        DOM_Document doc;
        // An undisturbed parse comes first, to learn how many allocations there are to stop at.
        ParseXml(doc, path.c_str(), false);
        ASSERT_EQ(doc.isNull(), !c.document);
        // Lets go of the document before the baseline is taken; otherwise its blocks would count
        // as normal and hide that many left by a stopped parse.
        doc = DOM_Document();
        const size_t allocations = budget.Allocations();
        const size_t blocks = budget.LiveBlocks();
        // Guards against a loop that proves nothing: if allocations were not counted, the bound
        // would be zero and no stop would be tried.
        ASSERT_GT(allocations, 50u);
        const std::string stopped = "Error at file " + path + ", line 0, char 0\n\n Message: the document takes too long to read";
        // Counts from 1, the first allocation, up to and including the last, so the text is parsed
        // once for every point at which it could be stopped.
        for (size_t at = 1; at <= allocations; ++at) {
            SCOPED_TRACE(at);
            alerts.clear();
            // Has to be set again before each parse, since a stop is used up by the parse it
            // applies to.
            budget.StopAtAllocation(at);
            ParseXml(doc, path.c_str(), false);
            EXPECT_TRUE(doc.isNull());
            // Searched for rather than compared as a whole list, because the faulty texts may have
            // raised messages of their own before the stop.
            EXPECT_NE(std::find(alerts.begin(), alerts.end(), stopped), alerts.end());
            // Ends the test at the first leak, as the blocks left over would make every later
            // comparison fail too.
            ASSERT_EQ(budget.LiveBlocks(), blocks);
        }
        // The stop is for one parse only.
        alerts.clear();
        ParseXml(doc, path.c_str(), false);
        EXPECT_EQ(doc.isNull(), !c.document);
        EXPECT_EQ(std::find(alerts.begin(), alerts.end(), stopped), alerts.end());
    }
}

TEST_F(XmlTest, AParseThatTakesTooLongIsRefused) {
    // Enough allocations for the clock to be read more than once.
    const std::string path =
        scratchFile("xml_guard_slow.xml", levelWith("<!ENTITY belt \"Belt\">", "t", Repeated("&belt;<asteroid/>", 2000)));
    XmlParseBudget& budget = XmlParseBudget::Instance();
    // With no time allowed, the refusal depends on the clock being read at all and not on how fast
    // the machine is.
    budget.LimitProcessorTime(0);
    DOM_Document doc;
    ParseXml(doc, path.c_str(), false);
    // Restored at once, because the budget is shared and a limit of zero would refuse the parses
    // of later tests.
    budget.LimitProcessorTime(kMaxXmlParseSeconds);
    EXPECT_TRUE(doc.isNull());
    // The whole list is compared: a refusal for time is a single message, without the closing
    // "Errors occured".
    EXPECT_EQ(alerts, std::vector<std::string>{"Error at file " + path +
                                               ", line 0, char 0\n\n Message: the document takes too long to read"});
    alerts.clear();
    // The same file loads under the usual limit, which shows that the time and not the content was
    // refused.
    ParseXml(doc, path.c_str(), false);
    EXPECT_FALSE(doc.isNull());
}

// "data\" alone, as a config without a campaign asks for, is a folder; a
// named pipe would wait for a writer if it were opened as a file is.
TEST_F(XmlTest, WhatIsNoRegularFileGivesNoDocumentAndOneAlertNamingIt) {
    const std::string pipe = ::testing::TempDir() + "xml_guard_pipe.xml";
    // A pipe left by a run that broke off would make mkfifo fail, since it does not replace an
    // existing name.
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {kFixtures + "/", "the path names a folder, not a file"},
        {pipe, "the path names no regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Run in a child because opening a pipe that has no writer could block for ever; the
        // parent then sees a child that did not finish.
        ChildUsage usage = RunInChild([&] {
            alerts.clear();
            DOM_Document doc;
            ParseXml(doc, c.path.c_str(), false);
            if (!doc.isNull()) return 1;
            const std::string expected =
                "Error at file " + c.path + ", line 0, char 0\n\n Message: " + c.message;
            return alerts == std::vector<std::string>{expected} ? 0 : 2;
        });
        ASSERT_TRUE(usage.finished);
        EXPECT_EQ(usage.result, 0);
    }
    std::remove(pipe.c_str());
}

// Pairs each bound with a document exactly at it, which must load without a message, and one just
// past it, which must be refused for that very reason. A change to a bound, or to how something is
// counted, shows up here.
TEST_F(XmlTest, FilesUpToTheLimitsLoad) {
    // Text between elements, as in a file laid out by hand: the most the
    // parse holds for a file of the largest size.
    const std::string laidOut = "<?xml version=\"1.0\"?>\n<level>\n";
    const size_t lines = (kMaxXmlFileBytes - laidOut.size() - 9) / 5;
    // 16 expansions of 100,000 spaces, collapsed, in a file of the size that
    // allows just as much expanded text.
    auto collapsed = [](size_t bytes) {
        // The attribute is an NMTOKEN, so its 1,600,000 spaces collapse and only "x" is left; the
        // expanded text has to be counted as it is read, not by what is kept.
        std::string text = document("<!ELEMENT level EMPTY><!ENTITY s \"" + std::string(100000, ' ') +
                                        "\"><!ATTLIST level z NMTOKEN #IMPLIED>",
                                    "<level z=\"" + Repeated("&s;", 16) + "x\"/>");
        // Pads with a comment to exactly the size asked for, 7 being the length of its two
        // delimiters. The size must be at least that of the text plus 7, or the unsigned
        // subtraction wraps round.
        return text + "<!--" + std::string(bytes - text.size() - 7, ' ') + "-->";
    };
    // The text allowed is a fixed allowance plus a factor for each byte of the file; this solves
    // for the file size at which 16 expansions of 100,000 characters just fit.
    const size_t collapsedBytes = (16 * 100000 - kXmlExpandedTextAllowance) / kXmlExpandedTextFactor;
    // The values made from this later start with a letter because an ID must be an XML name, which
    // cannot begin with a digit.
    const std::string ids = "<!ELEMENT level ANY><!ELEMENT x EMPTY><!ATTLIST x i ID #IMPLIED>";
    const struct {
        const char* what;
        // Counts include the enclosing or innermost element: the names are level plus one fewer
        // children than the bound, and the depth is one fewer a elements than the bound plus the b
        // inside them. The 60 parts of the content model are 30 names, the 29 choices joining them
        // and the repetition.
        std::string text;
    } cases[] = {
        {"the largest file laid out by hand", laidOut + Repeated("<a/>\n", lines) + "</level>\n"},
        {"nested as deep as allowed",
         document("", Repeated("<a>", kMaxXmlDepth - 1) + "<b/>" + Repeated("</a>", kMaxXmlDepth - 1))},
        {"as many names as allowed", document("", "<level>" + numbered("<e", "/>", kMaxXmlNames - 1) + "</level>")},
        {"as many entity expansions as allowed",
         levelWith("<!ENTITY belt \"Belt\">", "t", Repeated("&belt;", kMaxXmlEntityExpansions))},
        {"a content model of 60 parts validating many children",
         document("<!ELEMENT level (" + numbered("e", "|", 29) + "a)*><!ELEMENT a EMPTY>" +
                      numbered("<!ELEMENT e", " EMPTY>", 29),
                  "<level>" + Repeated("<a/>", 100000) + "</level>")},
        {"as much expanded text as allowed", collapsed(collapsedBytes)},
        {"as many IDs as allowed", document(ids, "<level>" + numbered("<x i=\"i", "\"/>", kMaxXmlIds) + "</level>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes sure that the bound on file size is not what decides these cases.
        ASSERT_LE(c.text.size(), kMaxXmlFileBytes);
        alerts.clear();
        DOM_Document doc;
        ParseXml(doc, scratchFile("xml_guard_within.xml", c.text).c_str(), false);
        EXPECT_FALSE(doc.isNull());
        EXPECT_TRUE(alerts.empty()) << alerts.front();
    }

    // One past each bound.
    const struct {
        const char* what;
        std::string text;
        // Looked for within the first message, so a fragment is enough. It ties the refusal to the
        // bound under test and not to some other limit.
        const char* message;
    } past[] = {
        {"nested one deeper",
         document("", Repeated("<a>", kMaxXmlDepth) + "<b/>" + Repeated("</a>", kMaxXmlDepth)),
         "the document nests too deeply"},
        {"one name more", document("", "<level>" + numbered("<e", "/>", kMaxXmlNames) + "</level>"),
         "the document uses too many names"},
        {"one expansion more",
         levelWith("<!ENTITY belt \"Belt\">", "t", Repeated("&belt;", kMaxXmlEntityExpansions + 1)),
         "expan"},
        {"one character less of file for the text", collapsed(collapsedBytes - 1),
         "the document's entities expand to too much text"},
        {"one ID more", document(ids, "<level>" + numbered("<x i=\"i", "\"/>", kMaxXmlIds + 1) + "</level>"),
         "the document uses too many IDs"},
    };
    for (const auto& c : past) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        DOM_Document doc;
        ParseXml(doc, scratchFile("xml_guard_past.xml", c.text).c_str(), false);
        EXPECT_TRUE(doc.isNull());
        ASSERT_FALSE(alerts.empty());
        EXPECT_NE(alerts[0].find(c.message), std::string::npos) << alerts[0];
    }
}

TEST_F(XmlTest, ALevelWithItsOwnSubsetAndEntitiesStillLoads) {
    // The limits must not get in the way of ordinary files: internal entities still expand, also
    // inside attributes, and the predefined &amp; becomes a plain ampersand.
    const std::string path = scratchFile(
        "xml_guard_good.xml",
        levelWith("<!ENTITY belt \"Asteroid Belt\">", "&belt; &amp; more",
                  "<asteroid mass=\"5\" type=\"0\"/><asteroid mass=\"65\" type=\"8\"/>"));
    DOM_Document doc;
    ParseXml(doc, path.c_str(), false);
    ASSERT_FALSE(doc.isNull());
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(attribute(doc.getElementsByTagName("level").item(0), "name"), "Asteroid Belt & more");
    EXPECT_EQ(doc.getElementsByTagName("asteroid").getLength(), 2u);

    // Just within the size bound.
    std::string large = "<?xml version=\"1.0\"?>\n<level name=\"t\"/>\n<!--";
    // Leaves room for the 4 bytes that end the comment and the line, so the file has exactly the
    // largest size allowed; the bound itself is still accepted.
    large += std::string(kMaxXmlFileBytes - large.size() - 4, ' ') + "-->\n";
    ASSERT_EQ(large.size(), kMaxXmlFileBytes);
    ParseXml(doc, scratchFile("xml_guard_large.xml", large).c_str(), false);
    EXPECT_FALSE(doc.isNull());
    EXPECT_TRUE(alerts.empty());
}

TEST(NumberParsers, TextForms) {
    // Both parsers skip leading space, take a sign and stop at the first character that does not
    // fit. The integer parser stops at the "e" of "1e2" and gives 1 where the float parser gives
    // 100, and an exponent without digits is ignored. Unlike strtod, the float parser reads no
    // hexadecimal, "inf" or "nan": "0x1A" ends after its zero. An integer too large is held at
    // 2147483647.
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

// Numbers beyond double's range: below 1 they are 0, above it infinity,
// whether or not an exponent says so; past float's range infinity too.
TEST(NumberParsers, OutOfRangeByMagnitude) {
    // With 400 zeros a number lies beyond double's range of about 10^308 without any exponent.
    // Digits and exponent count together: 10^400 with "e-1" is 10^399, still infinite, and so is
    // 10^-401 with "e800". 1e39 fits a double but not a float, and 3.4028236e38 is just far enough
    // past the largest float to round to infinity.
    const std::string zeros(400, '0');
    const float inf = std::numeric_limits<float>::infinity();
    struct {
        std::string text;
        float value;
    } cases[] = {
        {"0." + zeros + "1", 0.0f},
        {"-0." + zeros + "1", -0.0f},
        {"1" + zeros, inf},
        {"-1" + zeros, -inf},
        {"1" + zeros + "e-1", inf},
        {"0." + zeros + "1e800", inf},
        {"1e-400", 0.0f},
        {"10000e-400", 0.0f},
        {"1e400", inf},
        {"1e99999999999999999999", inf},
        {"1e-99999999999999999999", 0.0f},
        {"1e39", inf},
        {"3.4028236e38", inf},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"0." + zeros + "0", 0.0f},
    };
    for (const auto& c : cases) {
        float value = StringToFloat(c.text.c_str());
        // Only the first characters are shown, as the full text can run to hundreds of digits.
        EXPECT_EQ(value, c.value) << c.text.substr(0, 12) << "... (" << c.text.size() << " chars)";
        // Needed besides the comparison because -0.0f equals 0.0f; the sign of a number that
        // vanished must survive.
        EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text.substr(0, 12);
    }
}

// The match is exact in case and spacing, so "True" or "1" in a settings file quietly means false.
TEST(NumberParsers, ParseBoolIsExactlyTrue) {
    EXPECT_TRUE(ParseBool("true"));
    for (const char* text : {"True", " true", "1", "false", "true ", ""}) EXPECT_FALSE(ParseBool(text)) << text;
}

// Reads with the standard streams and not with ReadTextFile, so that the writer is checked
// independently of the reader.
std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(TextFile, WriteReplacesTheWholeFile) {
    std::string path = ::testing::TempDir() + "textfile_test.txt";
    WriteTextFile(path.c_str(), "first text\n");
    // Shorter than the first text, so anything left over from it would show.
    WriteTextFile(path.c_str(), "second\n");
    EXPECT_EQ(slurp(path), "second\n");
    WriteTextFile(path.c_str(), "");
    EXPECT_EQ(slurp(path), "");
    WriteTextFile("/nonexistent-folder/x.txt", "skipped");  // no report, no crash

    WriteTextFile(path.c_str(), "abcdef");
    char* buffer = nullptr;
    // Asks for 4 of the 6 bytes. The function allocates the buffer and the caller frees it with
    // delete[].
    ReadTextFile(path.c_str(), buffer, 4);
    ASSERT_NE(buffer, nullptr);
    // Built with an explicit length, so the check does not depend on a terminating zero after the
    // bytes.
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    delete[] buffer;
    char* untouched = nullptr;
    // A file that cannot be opened leaves the pointer as it was, so callers must set it to null
    // beforehand to be able to tell.
    ReadTextFile("/nonexistent-folder/x.txt", untouched, 4);
    EXPECT_EQ(untouched, nullptr);
}

// A named pipe in the log's place, with no one reading it: more than its
// buffer holds is written, and then read back from the empty pipe.
TEST(TextFile, ANamedPipeInTheFilesPlaceNeverWaits) {
    const std::string pipe = ::testing::TempDir() + "textfile_pipe.txt";
    std::remove(pipe.c_str());
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A write to a full pipe or a read from an empty one would normally block, so the calls run in
    // a child whose failure to finish can be seen. Returning at all is the result; what was read
    // is not compared.
    ChildUsage usage = RunInChild([&] {
        const std::string log(100000, 'x');
        for (int i = 0; i < 3; ++i) WriteTextFile(pipe.c_str(), log.c_str());
        char* buffer = nullptr;
        ReadTextFile(pipe.c_str(), buffer, 4);
        // The buffer may still be null if nothing was read, which delete[] accepts.
        delete[] buffer;
        return 0;
    });
    // Expected rather than asserted, so that the pipe below is removed even when the child got
    // stuck.
    EXPECT_TRUE(usage.finished);
    EXPECT_EQ(usage.result, 0);
    std::remove(pipe.c_str());
}

}  // namespace
