// libFuzzer target over the XML tree builder: every input is parsed whole, split in two and in
// idle-sized pieces; a document that parses is written out and must read back to a stable tree.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "utils/zcstmemobj.h"
#include "xml/cxmltreebuilder.h"
#include "xmltreecompare.h"

using namespace tqTarnoV12_3_0_112;
using namespace tqTarnoV12_3_0_112::XML;

namespace {

struct Result
{
    int code = 0;
    bool done = false;
    std::string written;
};

Result ParseAndWrite(const std::string& text, CXMLElement& root)
{
    Result r;
    CXMLTreeBuilder builder(root);
    r.code = builder.BuildFromBuffer(text.data(), text.size(), r.done);
    builder.WriteToString(r.written);
    return r;
}

void Check(bool condition, const char* what, const std::string& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// Every element's attribute text must split back into exactly the entries it was built from.
void CheckAttributes(const CXMLElement& e)
{
    ZTAttribStdStringVec pairs;
    Check(CXMLElement::StringToAttribStdStringVec(e.GetAttribString(), pairs) == 0, "unterminated attribute entry",
          e.GetAttribString());
    std::string rebuilt;
    bool namesWhole = true;
    for (const ZTAttribStdStringPair& pair : pairs)
    {
        namesWhole = namesWhole && pair.first.size() < attrib_name_max_length;
        rebuilt += std::string(pair.first.c_str()) + "=\"" + pair.second + "\"\r";
        std::string value;
        if (namesWhole)
            Check(e.GetAttrib(pair.first.c_str(), value) && value == pair.second, "attribute look-up differs",
                  e.GetAttribString());
    }
    if (namesWhole)
        Check(rebuilt == e.GetAttribString(), "attribute entries do not add up to the text", e.GetAttribString());
    for (const CXMLElement* sub : e.m_SubElements)
        CheckAttributes(*sub);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* text = reinterpret_cast<const char*>(data);

    // In two buffers, with a shallow parse level.
    {
        CXMLElement root;
        CXMLTreeBuilder builder(root);
        builder.SetParseLevel(1);
        bool done = false;
        const size_t cut = size / 3;
        if (builder.BuildFromBuffer(text, cut, done) == 0)
            builder.BuildFromBuffer(text + cut, size - cut, done);
        std::ostringstream os;
        WriteXMLToStream(os, root, true, true, 0);
    }

    // In idle-sized pieces, and from a memory object.
    {
        CXMLElement root;
        CXMLTreeBuilder builder(root);
        int calls = 0;
        builder.SetIdleCallBack([](void* counter) { ++*static_cast<int*>(counter); }, &calls);
        builder.BuildFromSingleBufferWithIdle(text, size);
        CXMLElement memRoot;
        CXMLTreeBuilder memBuilder(memRoot);
        memBuilder.BuildFromZCStMemObj(Utils::ZCStMemObj(data, size));
    }

    // Whole: a complete document must survive write -> parse -> write unchanged after its first
    // normalisation (trimming and quote stripping apply once to text read from outside).
    CXMLElement first;
    const Result r1 = ParseAndWrite(std::string(text, size), first);
    if (r1.code != 0 || !r1.done)
        return 0;
    CheckAttributes(first);
    CXMLElement second;
    const Result r2 = ParseAndWrite(r1.written, second);
    Check(r2.code == 0 && r2.done, "written document does not parse", r1.written);
    CXMLElement third;
    const Result r3 = ParseAndWrite(r2.written, third);
    Check(r3.code == 0 && r3.done, "second written document does not parse", r2.written);
    const std::string diff = xmltest::DescribeTreeDifference(second, third);
    Check(diff.empty(), "tree changed on the second round trip", diff + "\n" + r2.written);
    Check(r2.written == r3.written, "written text changed on the second round trip",
          r2.written + "\n---\n" + r3.written);
    return 0;
}
