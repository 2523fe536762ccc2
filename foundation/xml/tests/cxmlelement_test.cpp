// Tests of the XML element: attribute text, tree editing, copies and the indented writer.
#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <sstream>

#include "xml/cxmlelement.h"
#include "xmltreecompare.h"

using namespace tqTarnoV12_3_0_112::XML;

namespace {

// Renders an element through WriteXMLToStream into a string, so a test can compare the exact bytes
// written. The defaults are the plain case: no validity check, indentation on, starting at level
// 0.
std::string Written(const CXMLElement& e, bool checkValid = false, bool indent = true, unsigned level = 0)
{
    std::ostringstream os;
    WriteXMLToStream(os, e, checkValid, indent, level);
    return os.str();
}

// A root with two children that have three children each (c0..c5).
CXMLElement* MakeTwoByThree()
{
    // Callers hold only the returned root, in a unique_ptr; the children are handed over by
    // push_sub_element and belong to the tree from then on.
    auto* root = new CXMLElement("root", "");
    // n is not reset between the two outer passes, so "a" receives c0, c1 and c2 and "b" receives
    // c3, c4 and c5. The tests rely on this numbering to recognise order, for instance c3 as the
    // first child of "b".
    int n = 0;
    for (int i = 0; i < 2; ++i)
    {
        auto* child = new CXMLElement(i == 0 ? "a" : "b", "");
        for (int j = 0; j < 3; ++j)
            child->push_sub_element(new CXMLElement(("c" + std::to_string(n++)).c_str(), "t"));
        root->push_sub_element(child);
    }
    return root;
}

}  // namespace

TEST(CXMLElementAttribs, EntriesAreStoredAsQuotedValuesEndedByCarriageReturn)
{
    CXMLElement e("e", "");
    e.AddAttrib("a", 1);
    e.AddAttrib("b", "x y");
    EXPECT_EQ(e.GetAttribString(), std::string("a=\"1\"\rb=\"x y\"\r"));
    // The entry for a takes 6 bytes (name, equals sign, two quotes, one digit, carriage return)
    // and the one for b takes 8, which makes 14 with no separator or terminator counted besides
    // the carriage returns.
    EXPECT_EQ(e.GetAttribString().size(), 14u);

    // SetAttrib rewrites an existing entry where it stands, even when the new value is longer, so
    // b keeps its place behind it. A name that is not there yet is added at the end, as c shows.
    e.SetAttrib("a", 22);
    EXPECT_EQ(e.GetAttribString(), std::string("a=\"22\"\rb=\"x y\"\r"));
    e.SetAttrib("c", "3");
    EXPECT_EQ(e.GetAttribString(), std::string("a=\"22\"\rb=\"x y\"\rc=\"3\"\r"));

    // A name that is a suffix or prefix of another does not match it.
    EXPECT_FALSE(e.AttribExists("aa"));
    // An empty or null name matches nothing rather than failing, and neither does a lookup in an
    // element that has no attributes.
    EXPECT_FALSE(e.AttribExists(""));
    EXPECT_FALSE(e.AttribExists(nullptr));
    EXPECT_FALSE(CXMLElement("e", "").AttribExists("a"));
}

TEST(CXMLElementAttribs, DuplicatesAreKeptAndTheFirstWins)
{
    CXMLElement e("e", "");
    e.AddAttrib("k", "first");
    e.AddAttrib("k", "second");
    std::string value;
    ASSERT_TRUE(e.GetAttrib("k", value));
    EXPECT_EQ(value, "first");
    // The write goes to the same entry a read finds, the first one. The second k stays in the
    // string untouched, so code that needs unique names cannot rely on SetAttrib to merge
    // duplicates.
    e.SetAttrib("k", "changed");
    EXPECT_EQ(e.GetAttribString(), std::string("k=\"changed\"\rk=\"second\"\r"));
}

TEST(CXMLElementAttribs, NumberReadsAreStrictButGetAttribIntTakesThePrefix)
{
    CXMLElement e("e", "");
    e.AddAttrib("bad", "12x");
    e.AddAttrib("big", "70000");
    e.AddAttrib("neg", "-42");
    e.AddAttrib("f", -1.25f);
    e.AddAttrib("ID", "7");

    // 99 is a marker: a strict read that fails must leave the caller's variable as it was. "12x"
    // fails because of the trailing letter, while GetAttribInt takes the leading 12 and answers 0
    // for a missing name.
    int i = 99;
    EXPECT_FALSE(e.GetAttrib("bad", i));
    EXPECT_EQ(i, 99);
    EXPECT_EQ(e.GetAttribInt("bad"), 12);
    EXPECT_EQ(e.GetAttribInt("missing"), 0);

    // 70000 is above 32767, the largest short, so the read is refused instead of wrapped; the same
    // text then fits an int.
    short s = 5;
    EXPECT_FALSE(e.GetAttrib("big", s));  // out of a short's range
    EXPECT_EQ(s, 5);
    EXPECT_TRUE(e.GetAttrib("big", i));
    EXPECT_EQ(i, 70000);
    EXPECT_TRUE(e.GetAttrib("neg", s));
    EXPECT_EQ(s, -42);

    std::string text;
    EXPECT_TRUE(e.GetAttrib("f", text));
    // A float is stored as text with padded zeros, and -1.25 is exact in binary, so the text read
    // and the number read can both be checked without rounding trouble.
    EXPECT_EQ(text, "-1.25000");
    float f = 0;
    EXPECT_TRUE(e.GetAttrib("f", f));
    EXPECT_FLOAT_EQ(f, -1.25f);
    EXPECT_FALSE(e.GetAttrib("missing", f));

    int id = 0;
    EXPECT_TRUE(e.GetID(id));
    EXPECT_EQ(id, 7);
    ZCFixedString<15> idText("old");
    EXPECT_TRUE(e.GetID(idText));
    EXPECT_STREQ(idText.c_str(), "7");
    // Unlike the number reads above, a failed read into a fixed string empties it: idText held "7"
    // before this call and is empty after it.
    EXPECT_FALSE(CXMLElement("x", "").GetID(idText));
    EXPECT_TRUE(idText.empty());
}

TEST(CXMLElementAttribs, FixedStringReadsAreCutAtTheirCapacity)
{
    CXMLElement e("e", "");
    const std::string longValue(300, 'v');
    e.AddAttrib("v", longValue.c_str());
    // The cut is made on reading, not on storing. The same 300-character value comes back as 63
    // characters from the by-name getter and as 255 in the caller's larger string, and the second
    // read still reports success.
    EXPECT_EQ(e.GetAttribString("v").size(), 63u);
    ZCFixedString<255> out;
    EXPECT_TRUE(e.GetAttrib("v", out));
    EXPECT_EQ(out.size(), 255u);
    EXPECT_TRUE(e.GetAttribString("none").empty());
}

TEST(CXMLElementAttribs, EntriesThatWouldSplitIntoOtherAttributesAreRefused)
{
    CXMLElement e("e", "");
    // An entry ends at a quote followed by a carriage return. Stored as given, this value would
    // yield a="x" and then injected="1" as a second attribute, so the whole entry is dropped.
    e.AddAttrib("a", "x\"\rinjected=\"1");
    // A name holding an equals sign and a quote would be read back as attribute b with the value
    // c="1, hence it is refused too.
    e.AddAttrib("b=\"c", "1");
    // Only the pair of quote and carriage return ends an entry. Here a space follows the quote and
    // another precedes the carriage return, so the value is kept as it is.
    e.AddAttrib("ok", "quote \" and \r apart are fine");
    EXPECT_FALSE(e.AttribExists("a"));
    EXPECT_FALSE(e.AttribExists("injected"));
    EXPECT_FALSE(e.AttribExists("b"));
    std::string value;
    EXPECT_TRUE(e.GetAttrib("ok", value));
    EXPECT_EQ(value, "quote \" and \r apart are fine");

    e.SetAttrib("ok", "y\"\rz=\"2");  // an existing entry is not rewritten with such a value
    EXPECT_TRUE(e.GetAttrib("ok", value));
    EXPECT_EQ(value, "quote \" and \r apart are fine");
    EXPECT_FALSE(e.AttribExists("z"));
}

TEST(CXMLElementAttribs, VectorCodecs)
{
    ZTAttribVec pairs;
    pairs.emplace_back("one", "1");
    pairs.emplace_back("two", "a b");
    // The old content shows that AttribVecToString replaces its output, in contrast to
    // StringToAttribVec below, which adds to what the vector already holds.
    std::string text = "stale";
    EXPECT_EQ(CXMLElement::AttribVecToString(pairs, text), 0);
    EXPECT_EQ(text, std::string("one=\"1\"\rtwo=\"a b\"\r"));

    ZTAttribVec back(1);  // appended to, not cleared
    EXPECT_EQ(CXMLElement::StringToAttribVec(text, back), 0);
    // One default pair was there before the call, so the parsed entries start at index 1.
    ASSERT_EQ(back.size(), 3u);
    EXPECT_STREQ(back[1].first.c_str(), "one");
    EXPECT_STREQ(back[2].second.c_str(), "a b");

    // Names are cut at 31 and values at 255 in the fixed form, kept whole in the std::string form.
    const std::string longName(40, 'n');
    const std::string longValue(400, 'v');
    const std::string longEntry = longName + "=\"" + longValue + "\"\r";
    ZTAttribVec cut;
    EXPECT_EQ(CXMLElement::StringToAttribVec(longEntry, cut), 0);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].first.size(), 31u);
    EXPECT_EQ(cut[0].second.size(), 255u);
    ZTAttribStdStringVec whole;
    EXPECT_EQ(CXMLElement::StringToAttribStdStringVec(longEntry, whole), 0);
    ASSERT_EQ(whole.size(), 1u);
    // In this form the 400-character value survives whole, but the name is still cut at 31
    // characters, as in the fixed form.
    EXPECT_EQ(whole[0].first.size(), 31u);
    EXPECT_EQ(whole[0].second, longValue);

    // An entry without its closing quote and carriage return.
    ZTAttribVec partial;
    // The first entry is complete and stays in the vector although the call reports an error; the
    // second lacks only its carriage return and is not added. A caller that sees the error must
    // expect partial output.
    EXPECT_EQ(CXMLElement::StringToAttribVec("a=\"1\"\rb=\"2\"", partial), eXMLAttribMissing);
    EXPECT_EQ(partial.size(), 1u);
    ZTAttribStdStringVec partialStd;
    EXPECT_EQ(CXMLElement::StringToAttribStdStringVec("b=\"2", partialStd), eXMLAttribMissing);
    EXPECT_TRUE(partialStd.empty());
}

TEST(CXMLElementConstruction, TextForms)
{
    struct Case
    {
        CXMLElement element;
        const char* text;
    };
    // The first byte is a length, not a character: 3 means that a, b and c are taken and the d
    // behind them is ignored.
    const unsigned char prefixed[] = {3, 'a', 'b', 'c', 'd'};
    // Each row picks another constructor, which is why the casts matter: the null needs one to
    // select the const char* form. The numbers cover values an int cannot hold, such as 4000000000
    // and -9000000000, and the double comes out with six significant digits, 3.14159.
    const Case cases[] = {
        {CXMLElement("n", "plain"), "plain"},
        {CXMLElement("n", "abcdef", 3), "abc"},
        {CXMLElement("n", static_cast<const char*>(nullptr)), ""},
        {CXMLElement("n", prefixed), "abc"},
        {CXMLElement("n", true), "true"},
        {CXMLElement("n", false), "false"},
        {CXMLElement("n", short(-5), std::dec), "-5"},
        {CXMLElement("n", static_cast<unsigned short>(65535), std::dec), "65535"},
        {CXMLElement("n", 255, std::hex), "ff"},
        {CXMLElement("n", 4000000000u, std::dec), "4000000000"},
        {CXMLElement("n", -9000000000LL, std::dec), "-9000000000"},
        {CXMLElement("n", 3.14159265358979, std::dec), "3.14159"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.element.m_Text, c.text);
        EXPECT_EQ(c.element.GetError(), 0);
        EXPECT_TRUE(c.element.IsValid());
    }

    // An element made without a name starts with an error set, so it counts as invalid, whereas
    // the named ones above start with error 0.
    CXMLElement empty;
    EXPECT_EQ(empty.GetError(), eXMLElementUninitalized);
    EXPECT_FALSE(empty.IsValid());

    const std::string longName(100, 'x');
    EXPECT_EQ(CXMLElement(longName.c_str(), "").m_Name.size(), element_name_max_length);
}

TEST(CXMLElementTree, CountAndPromote)
{
    std::unique_ptr<CXMLElement> root(MakeTwoByThree());
    // The argument is how many levels below the element are counted. Zero and negative depths give
    // 0, depth 1 gives the two children, depth 2 adds their six for 8, and a depth beyond the tree
    // adds nothing more.
    EXPECT_EQ(root->CountSubElements(0), 0u);
    EXPECT_EQ(root->CountSubElements(-3), 0u);
    EXPECT_EQ(root->CountSubElements(1), 2u);
    EXPECT_EQ(root->CountSubElements(2), 8u);
    EXPECT_EQ(root->CountSubElements(9), 8u);

    ASSERT_NE(root->SubElement("b"), nullptr);
    EXPECT_EQ(root->SubElement("B"), nullptr);
    EXPECT_EQ(root->SubElement(nullptr), nullptr);
    EXPECT_STREQ(root->SubElement("a")->SubElementText("c1"), "t");
    EXPECT_EQ(root->SubElementText("zz"), nullptr);

    // The grandchildren take the place of the children in document order. "a" and "b" disappear
    // from the tree, so the count at full depth falls from 8 to 6.
    root->PromoteSubElements();
    ASSERT_EQ(root->m_SubElements.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(root->m_SubElements[i]->m_Name.c_str(), "c" + std::to_string(i));
    EXPECT_EQ(root->CountSubElements(5), 6u);
}

TEST(CXMLElementTree, CopiesAreDeepAndMovesEmptyTheSource)
{
    std::unique_ptr<CXMLElement> root(MakeTwoByThree());
    root->AddAttrib("k", "v");
    root->m_Text = "body";
    root->m_IsCDATA = true;

    CXMLElement copy(*root);
    EXPECT_EQ(xmltest::DescribeTreeDifference(copy, *root), "");
    // Editing the copy is the real proof of depth: the original's first child must keep its empty
    // text, and the two trees must hold different child objects.
    copy.m_SubElements[0]->m_Text = "changed";
    EXPECT_EQ(root->m_SubElements[0]->m_Text, "");
    EXPECT_NE(copy.m_SubElements[0], root->m_SubElements[0]);

    CXMLElement moved(std::move(copy));
    // Only the c5 leaf is compared, because the copy's first child was changed above and the whole
    // trees would differ.
    EXPECT_EQ(xmltest::DescribeTreeDifference(*moved.m_SubElements[1]->m_SubElements[2],
                                              *root->m_SubElements[1]->m_SubElements[2]),
              "");
    EXPECT_STREQ(copy.m_Name.c_str(), "root");  // the source keeps name and error
    EXPECT_EQ(copy.GetError(), 0);
    EXPECT_TRUE(copy.m_Text.empty());
    EXPECT_TRUE(copy.m_SubElements.empty());
    EXPECT_TRUE(copy.m_Attribs.empty());

    // Assigning an element one of its own descendants must not read freed memory.
    CXMLElement self(*root);
    // The right side is owned by the left side, so its content has to be taken over before the old
    // children are released. After the copy self is "b" with c3 to c5; the move below then repeats
    // this with its own first child, c3.
    self = *self.m_SubElements[1];
    EXPECT_STREQ(self.m_Name.c_str(), "b");
    EXPECT_EQ(self.m_SubElements.size(), 3u);
    self = std::move(*self.m_SubElements[0]);
    EXPECT_STREQ(self.m_Name.c_str(), "c3");
    EXPECT_TRUE(self.m_SubElements.empty());

    CXMLElement assigned;
    assigned = *root;
    EXPECT_EQ(xmltest::DescribeTreeDifference(assigned, *root), "");
    const CXMLElement& alias = assigned;  // through a reference, so compilers do not object
    assigned = alias;                     // self-assignment changes nothing
    EXPECT_EQ(xmltest::DescribeTreeDifference(assigned, *root), "");

    assigned.Clear();
    EXPECT_TRUE(assigned.m_Name.empty());
    EXPECT_TRUE(assigned.m_SubElements.empty());
    // The flag was true in root and came over with the assignment, so false here shows that Clear
    // resets it as well.
    EXPECT_FALSE(assigned.m_IsCDATA);
    EXPECT_EQ(assigned.GetError(), 0);  // Clear keeps the error
}

TEST(CXMLElementTree, MemoryUsageSumsTheElementAndItsParts)
{
    std::unique_ptr<CXMLElement> root(MakeTwoByThree());
    root->AddAttrib("k", "v");
    size_t children = 0;
    for (const CXMLElement* sub : root->m_SubElements)
        children += sub->GetMemoryUsage();
    // Capacities are summed rather than sizes, since reserved but unused bytes are held too. The
    // name adds nothing beyond sizeof(CXMLElement), and the children's own sums come on top of the
    // pointers to them.
    const size_t own = sizeof(CXMLElement) + root->m_Text.capacity() + root->GetAttribString().capacity() +
                       root->m_SubElements.capacity() * sizeof(CXMLElement*);
    EXPECT_EQ(root->GetMemoryUsage(), own + children);
    const CXMLElement* leaf = root->m_SubElements[0]->m_SubElements[0];
    EXPECT_EQ(leaf->GetMemoryUsage(), sizeof(CXMLElement) + leaf->m_Text.capacity() +
                                          leaf->GetAttribString().capacity() +
                                          leaf->m_SubElements.capacity() * sizeof(CXMLElement*));
}

TEST(CXMLElementWriter, IndentedLayout)
{
    CXMLElement root("root", "");
    root.AddAttrib("a", "<&>");
    root.push_sub_element(new CXMLElement("b", ""));
    root.push_sub_element(new CXMLElement("c", "t"));
    // An element with neither text nor children is written as one self-closing tag, and one with
    // only text stays on a single line. Each level indents by four spaces, so level 2 below starts
    // with eight; switching indentation off keeps the line breaks.
    EXPECT_EQ(Written(root), "<root a=\"&lt;&amp;&gt;\">\n"
                             "    <b/>\n"
                             "    <c>t</c>\n"
                             "</root>\n");
    EXPECT_EQ(Written(root, false, false), "<root a=\"&lt;&amp;&gt;\">\n<b/>\n<c>t</c>\n</root>\n");
    EXPECT_EQ(Written(*root.m_SubElements[1], false, true, 2), "        <c>t</c>\n");

    // Text beside sub-elements comes first, unindented, on a line of its own.
    root.m_Text = "x\"y'z";
    EXPECT_EQ(Written(root), "<root a=\"&lt;&amp;&gt;\">\n"
                             "x&quot;y&apos;z\n"
                             "    <b/>\n"
                             "    <c>t</c>\n"
                             "</root>\n");
}

TEST(CXMLElementWriter, WhiteSpaceAParserWouldNormaliseIsWrittenAsReferences)
{
    CXMLElement e("e", "line1\r\nline2\tend");
    e.AddAttrib("v", "a\tb\nc\rd");
    // A parser turns a literal tab, line feed or carriage return in an attribute value into a
    // space, so all three are written as references there. In text it would only change the
    // carriage return, so the line feed and the tab stay literal.
    EXPECT_EQ(Written(e), "<e v=\"a&#9;b&#10;c&#13;d\">line1&#13;\nline2\tend</e>\n");
}

TEST(CXMLElementWriter, CDATAHoldingItsTerminatorBecomesTwoSections)
{
    CXMLElement root("r", "");
    auto* data = new CXMLElement("d", "a]]>b<&]]\r\n]");
    data->m_IsCDATA = true;
    root.push_sub_element(data);
    // The terminator is split by closing the section after its two brackets and opening another
    // for the ">". The carriage return must stand outside any section, because a reference inside
    // CDATA is plain text; the section is closed before it and reopened after it.
    EXPECT_EQ(Written(root), "<r>\n"
                             "    <d>\n"
                             "        <![CDATA[\n"
                             "        a]]]]><![CDATA[>b<&]]]]>&#13;<![CDATA[\n]\n"
                             "        ]]>\n"
                             "    </d>\n"
                             "</r>\n");
}

TEST(CXMLElementWriter, ManyCDATATerminatorsAreWrittenInLinearTime)
{
    // The text is 1.2 million bytes with 300000 terminators, so a writer that searched or moved
    // the rest of the text for each one would take noticeably long. No time is measured; the
    // output itself is compared.
    std::string text;
    for (int i = 0; i < 300000; ++i)
        text += "x]]>";
    CXMLElement e("d", text.c_str());
    e.m_IsCDATA = true;
    const std::string written = Written(e);
    std::string expected = "<d>\n    <![CDATA[\n    ";
    for (int i = 0; i < 300000; ++i)
        expected += "x]]]]><![CDATA[>";
    expected += "\n    ]]>\n</d>\n";
    EXPECT_TRUE(written == expected);  // (not EXPECT_EQ: a failure would print megabytes)
}

TEST(CXMLElementWriter, CheckValidRefusesInvalidElements)
{
    CXMLElement unset;
    // With checking on, an invalid element is replaced by one message line. With it off the
    // element is written regardless, here with its empty name.
    EXPECT_EQ(Written(unset, true), "XML not valid\n");
    EXPECT_EQ(Written(unset, false), "</>\n");

    CXMLElement root("r", "");
    auto* incomplete = new CXMLElement("i", "");
    incomplete->SetError(eXMLElementIncomplete);
    root.push_sub_element(incomplete);
    // The check is made for each element on its own: the valid root keeps its tags, and only the
    // incomplete child is replaced, by a message that is not indented.
    EXPECT_EQ(Written(root, true), "<r>\nXML not valid\n</r>\n");
}
