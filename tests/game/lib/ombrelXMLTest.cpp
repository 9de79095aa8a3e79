/*
 * These tests check the game's small XML parser on three levels: whole texts turned into trees,
 * attribute lists, and character references in strings. Expected trees are written as short
 * strings, which dump produces from the parsed nodes, so a table row can hold input, tree and
 * error side by side. The last tests cover a file that cannot be opened and very deep nesting,
 * both when a tree is destroyed and when a text is parsed.
 */
#include "game/lib/ombrelXML.h"

#include <gtest/gtest.h>

using game::xml_node;
using game::XmlParser;

namespace {

// A compact form of a tree: name{attr=value;...}"value"[children].
std::string dump(const xml_node& node)
{
    // Braces are written even without attributes, but quotes only when a value is set, so r{}
    // means no value while r{}"" would mean an empty one. For <r>a<e/>b</r> the result is
    // r{}"ab"[e{}]: the text is joined and its position around the child is lost.
    std::string out = node.name + "{";
    bool first = true;
    for (const auto& [key, value] : node.properties) {
        out += (first ? "" : ";") + key + "=" + value;
        first = false;
    }
    out += "}";
    if (node.value) out += "\"" + *node.value + "\"";
    if (!node.child.empty()) {
        out += "[";
        for (const xml_node& child : node.child) out += dump(child);
        out += "]";
    }
    return out;
}

struct ParseCase
{
    const char* name;
    const char* text;
    const char* tree;  // the dump of the root, "" for no root
    const char* error; // "" when the text parses
};

class XmlParseTest : public testing::TestWithParam<ParseCase>
{
};

TEST_P(XmlParseTest, GivesTheTreeOrTheFailure)
{
    const ParseCase& c = GetParam();
    // Error and tree are both compared in each case, so a failing text must also give no root, not
    // a partly built one.
    const game::XmlResult result = XmlParser().ParseXmlText(c.text);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.root ? dump(*result.root) : "", c.tree);
}

// A failure names the elements involved: closing a while b is open reports both, and an unclosed
// text reports the innermost open element, b in <a><b><c/>.
INSTANTIATE_TEST_SUITE_P(
    Table, XmlParseTest,
    testing::Values(
        ParseCase{"EmptyRootWithBothQuotes", R"(<r a="1" b='x &amp; y'/>)", "r{a=1;b=x & y}", ""},
        ParseCase{"OpenAndCloseWithNoContent", R"(<r a="1"></r>)", "r{a=1}", ""},
        ParseCase{"WhitespaceOnlyHasNoValue", "<r>  \n\t </r>", "r{}", ""},
        ParseCase{"TextKeepsItsBlanksDecoded", "<r>  a &lt;b&gt; </r>", "r{}\"  a <b> \"", ""},
        ParseCase{"TextAroundChildrenIsJoined", "<r>a<e/>b</r>", "r{}\"ab\"[e{}]", ""},
        ParseCase{"EmptyElementIsAChild", "<r><e k='v'/><f></f></r>", "r{}[e{k=v}f{}]", ""},
        ParseCase{"DeclarationAndCommentAreText", "<?xml version=\"1.0\"?>\n<!-- note -->\n<r/>", "r{}", ""},
        ParseCase{"LaterTopLevelElementsAreDropped", "<r/><s/>", "r{}", ""},
        ParseCase{"NoElementGivesNoRoot", "just text < 3", "", ""},
        ParseCase{"NameWithColonAndDigits", "<ns:a1_b></ns:a1_b>", "ns:a1_b{}", ""},
        ParseCase{"LessThanWithoutNameIsText", "<r>1 < 2</r>", "r{}\"1 < 2\"", ""},
        ParseCase{"CloseByAnotherName", "<a><b></a>", "", "XmlParser: trying to close b with a"},
        ParseCase{"CloseAtTopLevel", "<a/></a>", "", "XmlParser: nothing to close with a"},
        ParseCase{"UnclosedNamesTheInnermost", "<a><b><c/>", "", "XmlParser: unclosed b"},
        // A ">" inside a value ends the tag, leaving the value unterminated and the element open.
        ParseCase{"GreaterThanInsideAValueEndsTheTag", R"(<r t="a>b"/>)", "", "XmlParser: unclosed r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlParserTest, ParseArgsTakesOnlyNameEqualsQuote)
{
    // The name is taken from the characters right before the equals sign, so xml:lang is stored as
    // lang. Blanks around the sign drop a, the second c replaces the first, a double quote may
    // stand inside single quotes, and f is dropped because its quote never closes.
    const auto args = XmlParser().ParseArgs(R"( xml:lang="en" a = "x" c="1" c="2" d='q"q' e="" f="open)");
    const std::map<std::string, std::string> expected = {
        {"lang", "en"}, {"c", "2"}, {"d", "q\"q"}, {"e", ""}};
    EXPECT_EQ(args, expected);
}

struct DecodeCase
{
    const char* name;
    const char* text;
    const char* decoded;
};

class XmlDecodeTest : public testing::TestWithParam<DecodeCase>
{
};

TEST_P(XmlDecodeTest, DecodesInTheFixedOrder)
{
    EXPECT_EQ(XmlParser().FromXmlString(GetParam().text), GetParam().decoded);
}

// The steps run one after another over the whole text: hex, decimal, named, and &amp; last. So
// &#x26;#67; becomes &#67; and then C, while &amp;lt; stops at &lt; because that step has already
// run. A code that fits in one byte stays a raw byte, as with E9, and larger ones become UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, XmlDecodeTest,
    testing::Values(DecodeCase{"AmpIsDecodedLast", "&amp;lt;", "&lt;"},
                    DecodeCase{"DecimalThenHex", "&#65;&#x42;", "AB"},
                    DecodeCase{"ReferenceToAmpFeedsLaterSteps", "&#38;lt; &#x26;#67;", "< C"},
                    DecodeCase{"NamedEntities", "&quot;&apos;&gt;&lt;&amp;", "\"'><&"},
                    DecodeCase{"ByteValueStaysOneByte", "&#xE9;", "\xE9"},
                    DecodeCase{"CyrillicBecomesUtf8", "&#1044;&#x430;", "Да"},
                    DecodeCase{"FourByteCodePoint", "&#x1F600;", "\xF0\x9F\x98\x80"},
                    DecodeCase{"ZeroStays", "&#0;&#x0;", "&#0;&#x0;"},
                    DecodeCase{"SurrogateStays", "&#xD800;", "&#xD800;"},
                    DecodeCase{"PastLastCodePointStays", "&#x110000;", "&#x110000;"},
                    DecodeCase{"HugeRunSaturatesAndStays", "&#99999999999999999999999;",
                               "&#99999999999999999999999;"},
                    DecodeCase{"MalformedReferencesStay", "&#; &#x; &#65 &#x4G;", "&#; &#x; &#65 &#x4G;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlParserTest, LoadFileReportsAFileThatCannotBeOpened)
{
    XmlParser parser;
    parser.resourcesDir = OD_TEST_FIXTURES "/no-such-folder";
    const game::XmlResult result = parser.loadFile("data/lang_en.xml");
    // This flag lets a caller tell a file that did not open from one that opened but did not
    // parse.
    EXPECT_TRUE(result.cannotOpen);
    EXPECT_NE(result.error.find("lang_en.xml"), std::string::npos) << result.error;
    EXPECT_FALSE(result.root);
}

// A deep tree used to overflow the stack when it was destroyed.
TEST(XmlTreeTest, AnyDepthIsDestroyedAndTooDeepADocumentIsBroken)
{
    {
        // The check is the end of this block, where root and its 300000 levels are destroyed; a
        // destructor that recursed once per level could run out of stack there.
        xml_node root;
        xml_node* leaf = &root;
        for (int i = 0; i < 300000; ++i) leaf = &leaf->child.emplace_back();
        leaf->name = "deepest";
    }

    XmlParser parser;
    std::string deep;
    for (int i = 0; i < 70000; ++i) deep += "<a>";
    const auto tooDeep = parser.ParseXmlText("<lang hello=\"x\">" + deep);
    EXPECT_FALSE(tooDeep.root);
    // No element here is closed, yet the error is about depth and not about an unclosed element:
    // the parser stops at the limit and does not read on to the end.
    EXPECT_EQ(tooDeep.error, "XmlParser: elements nested deeper than 256");

    std::string fits = "<lang>";
    // Counting starts at 1 because lang is itself one level, so this text is exactly as deep as
    // the limit allows and must still parse.
    for (std::size_t i = 1; i < game::kMaxXmlDepth; ++i) fits += "<a>";
    for (std::size_t i = 1; i < game::kMaxXmlDepth; ++i) fits += "</a>";
    const auto read = parser.ParseXmlText(fits + "</lang>");
    EXPECT_TRUE(read.ok()) << read.error;
}

} // namespace
