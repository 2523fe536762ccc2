// Tests of the XML tree builder: trees built from text and memory, round trips through the
// writers, and hostile or broken input.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "utils/zcstmemobj.h"
#include "xml/cxmltreebuilder.h"
#include "xmltreecompare.h"

using namespace tqTarnoV12_3_0_112;
using namespace tqTarnoV12_3_0_112::XML;

namespace {

// The outcome of one parse, kept together with the tree and the builder so that a test can go on
// to write or feed more. The builder holds a reference to the root, so the root lives on the heap,
// where its address stays the same when a Parsed is moved. It is declared first because it must
// exist before the builder and outlast it.
struct Parsed
{
    std::unique_ptr<CXMLElement> root = std::make_unique<CXMLElement>();
    std::unique_ptr<CXMLTreeBuilder> builder = std::make_unique<CXMLTreeBuilder>(*root);
    int result = 0;
    bool done = false;
};

// Parses text as one buffer with a fresh root and builder. The parse level is set before any text
// is fed, as elements are kept or skipped while they are read.
Parsed Parse(const std::string& text, unsigned parseLevel = CXMLTreeBuilder::kDefaultParseLevel)
{
    Parsed p;
    p.builder->SetParseLevel(parseLevel);
    // BuildFromBuffer has no minimum length, unlike the single-buffer calls, so the tests can pass
    // even a one-byte document through here.
    p.result = p.builder->BuildFromBuffer(text.data(), text.size(), p.done);
    return p;
}

std::string Document(const Parsed& p)
{
    std::string out;
    p.builder->WriteToString(out);
    return out;
}

// Builds depth elements, each the only child of the one before. The outermost is level 0, so the
// innermost sits at level depth - 1; the limit tests depend on this offset.
std::string Nested(const char* name, size_t depth)
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += std::string("<") + name + ">";
    for (size_t i = 0; i < depth; ++i)
        text += std::string("</") + name + ">";
    return text;
}

}  // namespace

// --- round trips ---

struct RoundTripCase
{
    // The label also becomes the name of the generated test, so it must be unique in the table and
    // hold only characters that googletest accepts there: letters, digits and underscores.
    const char* label;
    std::string document;
};

class XMLRoundTrip : public ::testing::TestWithParam<RoundTripCase>
{};

// parse -> write -> parse gives the same tree, and writing that tree gives the same text again.
TEST_P(XMLRoundTrip, WriteThenParseGivesTheSameTree)
{
    // The source is not compared with the first output, because comments, spacing and the
    // declaration may change on the way. What must hold is that the tree survives writing, and
    // that the text reaches a fixed point after one pass.
    const Parsed first = Parse(GetParam().document);
    ASSERT_EQ(first.result, 0);
    ASSERT_TRUE(first.done);
    ASSERT_TRUE(first.root->IsValid());
    const std::string written = Document(first);

    const Parsed second = Parse(written);
    ASSERT_EQ(second.result, 0) << written;
    ASSERT_TRUE(second.done);
    EXPECT_EQ(xmltest::DescribeTreeDifference(*first.root, *second.root), "") << written;
    EXPECT_EQ(Document(second), written);
}

// The inputs are chosen for what the writer has to undo or the parser alters: escapes, white space
// written as references, split CDATA sections, encodings other than UTF-8. The 300 nested elements
// stay under the default parse level of 512, so none is left out of the comparison.
static const RoundTripCase kRoundTripCases[] = {
    {"Attributes", R"(<a one="1" two='x y' empty="" ID="7"><b k="v"/></a>)"},
    {"Nesting", "<r><a><b><c><d>deep</d></c></b></a><a2/><a3>t</a3></r>"},
    {"PredefinedEntities", "<r a=\"&lt;&amp;&gt;&quot;&apos;\">&lt;tag&gt; &amp; &quot;q&quot; &apos;s&apos;</r>"},
    {"CharacterReferences", "<r v=\"&#233;&#x20AC;\">caf&#xE9; &#8364; &#x1F600;</r>"},
    {"EmptyElements", "<r><e/><e></e><e>   </e><e a=\"1\"/></r>"},
    {"SpecialTextCharacters", "<r>a]]&gt;b  \"quoted\" it's 1 &lt; 2 &gt; 0 &amp;&amp;</r>"},
    {"WhiteSpaceInAttributes", "<r v=\"tab&#9;lf&#10;cr&#13;end\" w=\"&#32;lead\"/>"},
    {"CarriageReturnInText", "<r>one&#13;two</r>"},
    {"InnerLineBreaksKept", "<r>line one\n  line two\n\tline three</r>"},
    {"MixedContent", "<r>before<b>inside</b>after<c/>tail</r>"},
    {"CDATA", "<r><c><![CDATA[<not> & a tag]]></c><d><![CDATA[x]]]]><![CDATA[>y]]></d></r>"},
    {"CDATAWithCarriageReturns", "<r><c><![CDATA[one]]>&#13;<![CDATA[\ntwo]]]]>&#13;<![CDATA[>]]></c></r>"},
    {"Declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><r x=\"1\">t</r>"},
    {"DeclarationWithoutEncoding", "<?xml version=\"1.0\"?><r/>"},
    {"Latin1Document", std::string("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v=\"\xE9\">caf\xE9</r>")},
    {"UnicodeNames", "<\xC3\xA9l\xC3\xA9ment \xC3\xA0ttr=\"1\"><\xE6\x97\xA5/></\xC3\xA9l\xC3\xA9ment>"},
    {"NamespacePrefixes", "<x:r xmlns:x=\"urn:a\"><x:c x:a=\"1\"/></x:r>"},
    {"ApostropheWrappedText", "<r><a>'ABCD'</a><b>'ABC'</b><c>'ABCDE'</c></r>"},
    {"DeepNesting", Nested("n", 300)},
    {"CommentsAndProcessingInstructionsDropped", "<r><!-- c --><?pi data?>t</r>"},
};

INSTANTIATE_TEST_SUITE_P(Documents, XMLRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             // Without this function the cases would be listed by index instead of
                             // by label.
                             return std::string(info.param.label);
                         });

TEST(XMLTreeBuilder, LongNamesAreCutAtACharacterBoundary)
{
    // 62 ASCII bytes and a two-byte character: the cut must not split the character.
    const std::string name = std::string(62, 'n') + "\xC3\xA9" + "tail";
    // The parser matches the start and end tags by their full names; the cut applies to the names
    // stored in the tree. A name holds at most 63 bytes, and the two-byte character would occupy
    // bytes 63 and 64, so the cut falls before it, at 62.
    const Parsed p = Parse("<" + name + "><" + name + "/></" + name + ">");
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.root->m_Name.size(), 62u);
    ASSERT_EQ(p.root->m_SubElements.size(), 1u);
    EXPECT_EQ(p.root->m_SubElements[0]->m_Name.size(), 62u);
    // The written document uses the cut name in both tags, so it is well-formed again and gives
    // the same tree.
    const Parsed again = Parse(Document(p));
    EXPECT_EQ(again.result, 0);
    EXPECT_EQ(xmltest::DescribeTreeDifference(*p.root, *again.root), "");

    const std::string ascii(80, 'a');
    // With single-byte characters there is nothing to keep together, and the full 63 bytes are
    // used.
    EXPECT_EQ(Parse("<" + ascii + "/>").root->m_Name.size(), 63u);
}

// --- text rules ---

TEST(XMLTreeBuilder, TextIsTrimmedAndSixCharacterQuotesAreStripped)
{
    struct Case
    {
        const char* document;
        const char* text;
    };
    // Trimming comes first, then a text of exactly six characters that starts and ends with an
    // apostrophe loses both. 'ABCD' has six and is stripped, even with spaces around it, while
    // 'ABC' has five and 'ABCDE' seven and both stay as they are. Text on either side of a child
    // is joined, so x and y become "xy".
    const Case cases[] = {
        {"<a>  hi  </a>", "hi"},       {"<a>\n\t hi there \r\n</a>", "hi there"},
        {"<a>'ABCD'</a>", "ABCD"},     {"<a>  'ABCD'  </a>", "ABCD"},
        {"<a>'ABC'</a>", "'ABC'"},     {"<a>'ABCDE'</a>", "'ABCDE'"},
        {"<a>      </a>", ""},         {"<a>x<b/>y</a>", "xy"},
        {"<a><!-- c -->  x</a>", "x"},
    };
    for (const Case& c : cases)
    {
        const Parsed p = Parse(c.document);
        EXPECT_EQ(p.result, 0) << c.document;
        EXPECT_EQ(p.root->m_Text, c.text) << c.document;
    }
}

TEST(XMLTreeBuilder, ParseLevelKeepsDeeperElementsOutOfTheTree)
{
    // The levels are r 0, c and c2 1, g 2 and gg 3. At parse level 1, g and gg vanish with the
    // text "grand", but the text of c on both sides of g is still joined to "childmore".
    const std::string doc = "<r a=\"0\">root<c a=\"1\">child<g a=\"2\">grand<gg/></g>more</c><c2/></r>";
    const Parsed p = Parse(doc, 1);
    ASSERT_EQ(p.result, 0);
    ASSERT_TRUE(p.done);
    ASSERT_EQ(p.root->m_SubElements.size(), 2u);
    const CXMLElement& c = *p.root->m_SubElements[0];
    EXPECT_TRUE(c.m_SubElements.empty());
    EXPECT_EQ(c.m_Text, "childmore");
    EXPECT_EQ(c.GetAttribInt("a"), 1);
    EXPECT_EQ(p.root->CountSubElements(10), 2u);
    // Skipped elements do not make the tree incomplete: their end tags are still followed, so the
    // builder knows when the kept ones and the root are closed.
    EXPECT_TRUE(p.root->IsValid());

    const Parsed rootOnly = Parse(doc, 0);
    EXPECT_TRUE(rootOnly.root->m_SubElements.empty());
    EXPECT_EQ(rootOnly.root->m_Text, "root");
    EXPECT_TRUE(rootOnly.done);
}

TEST(XMLTreeBuilder, EntitiesDeclaredInADocumentTypeAreDropped)
{
    const Parsed p = Parse("<!DOCTYPE r [<!ENTITY e \"EXPANDED\">]><r>1&e;2</r>");
    // A reference to a declared entity in text is not an error; it contributes nothing, leaving
    // the 1 and the 2 around it. An undeclared one is a parser failure, as the list of malformed
    // documents shows.
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.root->m_Text, "12");
}

TEST(XMLTreeBuilder, UnknownEncodingIsReadAsSingleBytes)
{
    const Parsed p = Parse(std::string("<?xml version=\"1.0\" encoding=\"x-house\"?><r>\xE9\xFF</r>"));
    ASSERT_EQ(p.result, 0);
    // Each byte is taken as the code point of the same value: E9 becomes U+00E9, in UTF-8 C3 A9,
    // and FF becomes U+00FF, in UTF-8 C3 BF.
    EXPECT_EQ(p.root->m_Text, "\xC3\xA9\xC3\xBF");
    // The tree holds UTF-8, and the written declaration says so.
    EXPECT_EQ(Document(p).rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u);
}

TEST(XMLTreeBuilder, DeclarationAndDocumentLayout)
{
    const Parsed p = Parse("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r><c>t</c></r>");
    ASSERT_EQ(p.result, 0);
    // The standalone part is not carried over. The declaration ends in CR LF, whereas the lines of
    // the tree end in LF alone, so a comparison has to expect both.
    EXPECT_EQ(Document(p), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r>\n    <c>t</c>\n</r>\n");
    // The declaration is appended behind what the string already holds. With its 40 characters and
    // the 5 of the prefix it fits within the 63 of this string.
    ZCFixedString<63> decl("keep:");
    EXPECT_TRUE(p.builder->FormatXMLDecl(decl));
    EXPECT_STREQ(decl.c_str(), "keep:<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");

    // An empty version that the parser let through is written as a version, so the document
    // written reads back.
    const Parsed empty = Parse("<?xml version=\"\" encoding=\"ISO-8859-1\"?><r>f\xe9</r>");
    ASSERT_EQ(empty.result, 0);
    const std::string written = Document(empty);
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n", 0), 0u) << written;
    const Parsed again = Parse(written);
    EXPECT_EQ(again.result, 0);
    EXPECT_TRUE(again.done);

    const Parsed bare = Parse("<r/>");
    ZCFixedString<63> none("unchanged");
    // A document without a declaration gets none when written, and the caller's string is left
    // alone, so false is the sign that nothing was added.
    EXPECT_FALSE(bare.builder->FormatXMLDecl(none));
    EXPECT_STREQ(none.c_str(), "unchanged");
    EXPECT_EQ(Document(bare), "<r/>\n");

    Utils::ZCStMemObj bytes;
    p.builder->WriteToZCStMemObj(bytes);
    // The comparison takes the size from the memory object, so a terminating zero counted in it
    // would make the two differ.
    EXPECT_EQ(std::string(static_cast<const char*>(bytes.GetPtr()), bytes.GetPtrSize()), Document(p));
}

// --- buffers ---

TEST(XMLTreeBuilder, ADocumentSplitAnywhereGivesTheSameTree)
{
    const std::string doc = "<?xml version=\"1.0\"?><r a=\"1&amp;2\"><c>t&#233;xt</c><![CDATA[x]]><e/></r>";
    const Parsed whole = Parse(doc);
    ASSERT_EQ(whole.result, 0);
    // The cuts fall inside the declaration, tag names, attribute values, character references and
    // the CDATA markers, so the parser has to carry unfinished tokens over to the next buffer.
    // Cutting stops one byte short of the end, which keeps the first piece from closing the root.
    for (size_t cut = 1; cut < doc.size(); ++cut)
    {
        CXMLElement root;
        CXMLTreeBuilder builder(root);
        // Starting from true shows that the first call writes done itself instead of leaving the
        // caller's value.
        bool done = true;
        ASSERT_EQ(builder.BuildFromBuffer(doc.data(), cut, done), 0) << cut;
        EXPECT_FALSE(done) << cut;
        ASSERT_EQ(builder.BuildFromBuffer(doc.data() + cut, doc.size() - cut, done), 0) << cut;
        EXPECT_TRUE(done) << cut;
        EXPECT_EQ(xmltest::DescribeTreeDifference(root, *whole.root), "") << cut;
    }
}

TEST(XMLTreeBuilder, ShortBuffersAreRefusedWithoutParsing)
{
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    // The same builder is used throughout, which shows that a refused buffer does not put it into
    // the failed state: the valid document at the end still parses.
    EXPECT_EQ(builder.BuildFromSingleBuffer("<a>", 3), eMemNullPointer);
    EXPECT_EQ(builder.BuildFromSingleBuffer(nullptr, 10), eMemNullPointer);
    bool done = true;
    EXPECT_EQ(builder.BuildFromBuffer(nullptr, 4, done), eMemNullPointer);
    EXPECT_FALSE(done);
    // An empty memory object counts as success, while one of 1 to 3 bytes is an error, so a return
    // of 0 alone does not prove that a root was read.
    EXPECT_EQ(builder.BuildFromZCStMemObj(Utils::ZCStMemObj()), 0);
    EXPECT_EQ(builder.BuildFromZCStMemObj(Utils::ZCStMemObj("<a>", 3)), eMemNullPointer);
    EXPECT_TRUE(root.m_Name.empty());  // nothing was parsed
    // Four bytes is the shortest length accepted here, and "<a/>" is a complete document of just
    // that length.
    const std::string doc = "<a/>";
    EXPECT_EQ(builder.BuildFromZCStMemObj(Utils::ZCStMemObj(doc.data(), doc.size())), 0);
    EXPECT_STREQ(root.m_Name.c_str(), "a");
    EXPECT_TRUE(root.IsValid());
}

TEST(XMLTreeBuilder, ExistingRootContentIsKept)
{
    CXMLElement root("old", "text");
    root.AddAttrib("keep", "1");
    CXMLTreeBuilder builder(root);
    // The constructor alone marks the root incomplete, before any text is fed, so a valid element
    // handed to a builder is invalid until a document has closed it.
    EXPECT_EQ(root.GetError(), eXMLElementIncomplete);
    bool done = false;
    const std::string doc = "<new add=\"2\"/>";
    ASSERT_EQ(builder.BuildFromBuffer(doc.data(), doc.size(), done), 0);
    EXPECT_STREQ(root.m_Name.c_str(), "new");
    // The document's attributes are added after those already present and its name replaces the
    // old one. The old text remains because this document brings none. Closing the root clears the
    // error.
    EXPECT_EQ(root.GetAttribString(), std::string("keep=\"1\"\radd=\"2\"\r"));
    EXPECT_EQ(root.m_Text, "text");
    EXPECT_EQ(root.GetError(), 0);
}

TEST(XMLTreeBuilder, IdleVariantParsesInPiecesAndCallsBack)
{
    std::string doc = "<r>";
    for (int i = 0; i < 500; ++i)
        doc += "<item n=\"" + std::to_string(i) + "\">value " + std::to_string(i) + "</item>";
    doc += "</r>";
    const Parsed whole = Parse(doc);

    CXMLElement root;
    CXMLTreeBuilder builder(root);
    int calls = 0;
    // The callback is a plain function pointer, so the lambda cannot capture anything; the counter
    // reaches it through the user data pointer, which must outlive the parse.
    builder.SetIdleCallBack([](void* counter) { ++*static_cast<int*>(counter); }, &calls);
    ASSERT_EQ(builder.BuildFromSingleBufferWithIdle(doc.data(), doc.size()), 0);
    // This is the length divided by the piece size, rounded up: 1025 bytes would make two pieces.
    // The last, shorter piece is followed by a callback as well.
    EXPECT_EQ(size_t(calls), (doc.size() + CXMLTreeBuilder::kIdlePieceSize - 1) / CXMLTreeBuilder::kIdlePieceSize);
    EXPECT_EQ(xmltest::DescribeTreeDifference(root, *whole.root), "");

    // The first bad piece ends the parse: a broken tag in the third piece means two callbacks.
    std::string bad = doc;
    // Offset 2058 lies in the third piece, which covers bytes 2048 to 3071. The two pieces before
    // it succeed and call back; the failing one returns before its callback.
    bad[2 * CXMLTreeBuilder::kIdlePieceSize + 10] = '<';
    CXMLElement badRoot;
    CXMLTreeBuilder badBuilder(badRoot);
    calls = 0;
    badBuilder.SetIdleCallBack([](void* counter) { ++*static_cast<int*>(counter); }, &calls);
    EXPECT_EQ(badBuilder.BuildFromSingleBufferWithIdle(bad.data(), bad.size()), eXMLParserFailed);
    EXPECT_EQ(calls, 2);
}

// --- bad input ---

TEST(XMLTreeBuilder, MalformedDocumentsAreParserFailures)
{
    const char* const cases[] = {
        "<a><b></a></b>",                                                         // crossed tags
        "<a></b>",                                                                // wrong end tag
        "<a x=1/>",                                                               // unquoted attribute
        "<a x=\"1\" x=\"2\"/>",                                                   // duplicate attribute
        "<a>&undefined;</a>",                                                     // undefined entity
        "<a>&#0;</a>",                                                            // not a character
        "<a>\x01</a>",                                                            // control character
        "<a>\xC3\x28</a>",                                                        // broken UTF-8
        "<1a/>",                                                                  // bad name
        "text before",                                                            // no element
        "<a/><b/>",                                                               // a second root
        "<a/>junk",                                                               // text after the root
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml version=\"1.0\"?><a/>",  // second declaration
        "<a x=\"1&quot;&#13;y=&quot;2\"/>",  // a value that would forge another attribute
        // Names the parser reads in ISO-8859-1 but not in the UTF-8 the tree is written as.
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r v\xB5=\"1\"/>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r><a\xAA/></r>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><\xBA/>",
    };
    for (const char* doc : cases)
    {
        const Parsed p = Parse(doc);
        EXPECT_EQ(p.result, eXMLParserFailed) << doc;
        // The value in the list decodes to 1, quote, carriage return, y="2. Stored in the
        // element's attribute string it would read back as x="1" and a separate y="2", so the
        // builder treats the document as failed and y must not exist.
        EXPECT_FALSE(p.root->AttribExists("y")) << doc;
        std::ostringstream os;
        WriteXMLToStream(os, *p.root, true, true, 0);  // whatever was built stays writable
    }
    // The elements made before the error stay in the tree; the root stays incomplete.
    const Parsed p = Parse("<r><ok>1</ok><bad></r>");
    EXPECT_EQ(p.result, eXMLParserFailed);
    EXPECT_EQ(p.root->GetError(), eXMLElementIncomplete);
    ASSERT_EQ(p.root->m_SubElements.size(), 2u);
    EXPECT_TRUE(p.root->m_SubElements[0]->IsValid());
    // An element enters the tree at its start tag and is marked complete at its end tag, so "bad"
    // is present but incomplete, while "ok" before it is valid.
    EXPECT_EQ(p.root->m_SubElements[1]->GetError(), eXMLElementIncomplete);
    EXPECT_EQ(p.root->m_SubElements[1]->m_pParent, nullptr);  // the builder is gone from the tree
    // The builder stays failed for whatever follows.
    bool done = false;
    // The buffer is well-formed by itself, yet it is refused: a new document needs a new builder.
    EXPECT_EQ(p.builder->BuildFromBuffer("<x/>", 4, done), eXMLParserFailed);
}

TEST(XMLTreeBuilder, ATruncatedDocumentLeavesTheRootIncomplete)
{
    const std::string doc = "<?xml version=\"1.0\"?><r a=\"1\"><c>done</c><d>partial text";
    // The loop includes the full length, because the text itself lacks the end tags of d and r.
    // Running out of input is thus no error at any cut, and a caller must look at done or the
    // root's error to notice it.
    for (size_t cut = 1; cut <= doc.size(); ++cut)
    {
        const Parsed p = Parse(doc.substr(0, cut));
        EXPECT_EQ(p.result, 0) << cut;
        EXPECT_FALSE(p.done) << cut;
        EXPECT_EQ(p.root->GetError(), eXMLElementIncomplete) << cut;
    }
    const Parsed p = Parse(doc);
    std::ostringstream os;
    WriteXMLToStream(os, *p.root, true, true, 0);
    // The validity check meets the incomplete root first, so one message line stands for the whole
    // tree and the finished child c is not written.
    EXPECT_EQ(os.str(), "XML not valid\n");
    ASSERT_EQ(p.root->m_SubElements.size(), 2u);
    EXPECT_TRUE(p.root->m_SubElements[0]->IsValid());
    EXPECT_EQ(p.root->m_SubElements[1]->GetError(), eXMLElementIncomplete);
}

TEST(XMLTreeBuilder, NestingBeyondTheLimitIsRefused)
{
    const size_t limit = CXMLTreeBuilder::kMaxNestingDepth;
    // The root plus limit levels below it is accepted; the default parse level keeps 512 of them.
    const Parsed atLimit = Parse(Nested("n", limit + 1));
    EXPECT_EQ(atLimit.result, 0);
    EXPECT_TRUE(atLimit.done);
    // The chain has one element per level, so the count equals the number of levels kept below the
    // root: 512 of the 2048 that were parsed. The argument 100000 is merely deeper than any tree
    // built here.
    EXPECT_EQ(atLimit.root->CountSubElements(100000), size_t(CXMLTreeBuilder::kDefaultParseLevel));

    // One more element puts the innermost at level 2049, and the document is refused, even though
    // the default parse level would have kept that element out of the tree anyway.
    const Parsed beyond = Parse(Nested("n", limit + 2));
    EXPECT_EQ(beyond.result, eXMLParserFailed);

    // A parse level above the limit is held to it, so the tree never gets deeper than the limit.
    const Parsed huge = Parse(Nested("n", 200000), 0xFFFFFFFFu);
    EXPECT_EQ(huge.result, eXMLParserFailed);
    // The count is taken after the failure: the levels up to the limit were already in the tree
    // when level 2049 was refused, and they stay there.
    EXPECT_EQ(huge.root->CountSubElements(100000), size_t(limit));
}

TEST(XMLTreeBuilder, EntityExpansionBombsEndQuickly)
{
    std::string dtd = "<!DOCTYPE r [<!ENTITY l0 \"lollollollollollollollollollol\">";
    // Each entity refers ten times to the one before, so l9 stands for a billion copies of l0
    // although the document type is only some hundred bytes long.
    for (int i = 1; i <= 9; ++i)
    {
        dtd += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            dtd += "&l" + std::to_string(i - 1) + ";";
        dtd += "\">";
    }
    dtd += "]>";

    const auto start = std::chrono::steady_clock::now();
    // In text the references reach the default handler unexpanded and are dropped.
    const Parsed inText = Parse(dtd + "<r>a&l9;b</r>");
    EXPECT_EQ(inText.result, 0);
    EXPECT_EQ(inText.root->m_Text, "ab");
    // In attribute values the parser expands them until its amplification limit stops it.
    const Parsed inAttribute = Parse(dtd + "<r v=\"&l9;\"/>");
    EXPECT_EQ(inAttribute.result, eXMLParserFailed);
    // The failure comes while the value is still being expanded, before the start tag is
    // delivered, so not even a shortened v is stored.
    EXPECT_FALSE(inAttribute.root->AttribExists("v"));
    // The bound is generous on purpose: full expansion would run to billions of characters, so the
    // test tells the two apart even on a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

// Inputs that once crashed or misbehaved (many found by the fuzz target) are kept as files.
TEST(XMLTreeBuilder, RegressionInputsAreAnsweredSafely)
{
    // The environment variable takes precedence over the folder compiled in, so the tests can run
    // where the source tree lies elsewhere.
    const char* dataDir = std::getenv("KQ4_TEST_DATA_DIR");
    const std::string folder =
        dataDir ? std::string(dataDir) + "/xml/tests/data/" : std::string(KQ4_XML_TEST_DATA_DIR "/");
    std::ifstream list(folder + "index.txt");
    ASSERT_TRUE(list.good()) << folder;
    std::string line;
    int count = 0;
    while (std::getline(list, line))
    {
        // Each line: file name, then the expected result of parsing it in one buffer.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        // A line that lacks its result leaves this at 1, so such an entry cannot pass as an
        // expected success, which is 0.
        int expected = 1;
        fields >> name >> expected;
        // Binary mode keeps line endings and control bytes as they are in the file; the inputs
        // depend on their exact bytes.
        std::ifstream file(folder + name, std::ios::binary);
        ASSERT_TRUE(file.good()) << name;
        // The extra parentheses around the first iterator keep the line from being read as a
        // function declaration.
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Parsed p = Parse(bytes);
        EXPECT_EQ(p.result, expected) << name;
        // A result of 0 also covers truncated input, whose root is incomplete, so done is needed
        // before the document can be expected to read back.
        if (p.result == 0 && p.done)
        {
            const Parsed again = Parse(Document(p));
            EXPECT_EQ(again.result, 0) << name;
            const Parsed third = Parse(Document(again));
            // The second and third trees are compared, not the first: one pass through the writer
            // may still change an unusual input, but after that the tree has to stay the same.
            EXPECT_EQ(xmltest::DescribeTreeDifference(*again.root, *third.root), "") << name;
        }
        ++count;
    }
    // An index with no entries would otherwise pass without testing anything.
    EXPECT_GT(count, 0);
}
