// Tests of the XML tree builder's file side: building from files and writing documents to files.
// The fixture points HOME, XDG_*, TMPDIR and the other folder variables at a fresh temporary folder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "fm/tests/zctempenvfixture.h"
#include "fm/zcstfile.h"
#include "fm/zcstpath.h"
#include "xml/cxmltreebuilder.h"
#include "xmltreecompare.h"

using namespace tqTarnoV12_3_0_112;
using namespace tqTarnoV12_3_0_112::XML;

namespace {

const char kDocument[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                         "<session name=\"Main &amp; backup\">\n"
                         "    <scene ID=\"1\">Intro</scene>\n"
                         "    <scene ID=\"2\"/>\n"
                         "</session>\n";

class XMLTreeBuilderFileTest : public ZCTempEnvTest
{
protected:
    int BuildFrom(const std::string& file, CXMLElement& root)
    {
        CXMLTreeBuilder builder(root);
        return builder.BuildFromFile(FM::ZCStPath(file.c_str()));
    }
};

}  // namespace

TEST_F(XMLTreeBuilderFileTest, BuildsFromAFile)
{
    WriteText(Path("doc.xml"), kDocument);
    CXMLElement root;
    ASSERT_EQ(BuildFrom(Path("doc.xml"), root), 0);
    EXPECT_TRUE(root.IsValid());
    EXPECT_STREQ(root.m_Name.c_str(), "session");
    ASSERT_EQ(root.m_SubElements.size(), 2u);
    EXPECT_EQ(root.m_SubElements[0]->m_Text, "Intro");
    EXPECT_EQ(root.GetAttribString("name").c_str(), std::string("Main & backup"));
}

TEST_F(XMLTreeBuilderFileTest, MissingEmptyTruncatedAndBrokenFiles)
{
    CXMLElement missing;
    EXPECT_EQ(BuildFrom(Path("missing.xml"), missing), eFMFileNotFound);
    EXPECT_EQ(missing.GetError(), eXMLElementIncomplete);

    WriteText(Path("empty.xml"), "");
    CXMLElement empty;
    EXPECT_EQ(BuildFrom(Path("empty.xml"), empty), CXMLTreeBuilder::kEmptyFileError);

    WriteText(Path("tiny.xml"), "<a>");
    CXMLElement tiny;
    EXPECT_EQ(BuildFrom(Path("tiny.xml"), tiny), eMemNullPointer);

    // A file cut off inside an element parses without error but leaves the root incomplete.
    const std::string doc = kDocument;
    WriteText(Path("truncated.xml"), doc.substr(0, doc.find("<scene ID=\"2\"")));
    CXMLElement truncated;
    EXPECT_EQ(BuildFrom(Path("truncated.xml"), truncated), 0);
    EXPECT_EQ(truncated.GetError(), eXMLElementIncomplete);
    EXPECT_EQ(truncated.m_SubElements.size(), 1u);

    WriteText(Path("broken.xml"), "<session><scene></session>");
    CXMLElement broken;
    EXPECT_EQ(BuildFrom(Path("broken.xml"), broken), eXMLParserFailed);

    // A folder is not a document.
    CXMLElement folder;
    EXPECT_NE(BuildFrom(Root(), folder), 0);
}

TEST_F(XMLTreeBuilderFileTest, WriteToDataForkReplacesTheFileWhole)
{
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    ASSERT_EQ(builder.BuildFromSingleBuffer(kDocument, sizeof(kDocument) - 1), 0);
    std::string expected;
    builder.WriteToString(expected);
    EXPECT_EQ(expected, kDocument);

    // Missing folders are made; an existing longer file is replaced, not overwritten in place.
    const std::string target = Path("sessions/2024/doc.xml");
    WriteText(target, std::string(5000, 'x'));
    ASSERT_EQ(builder.WriteToDataFork(FM::ZCStPath(target.c_str())), 0);
    EXPECT_EQ(ReadText(target), expected);
    EXPECT_EQ(Entries(Path("sessions/2024")), std::vector<std::string>{"doc.xml"});  // nothing left beside it
    struct stat info = {};
    ASSERT_EQ(stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0600, 0600u);

    // What was written reads back as the same tree.
    CXMLElement reread;
    ASSERT_EQ(BuildFrom(target, reread), 0);
    EXPECT_EQ(xmltest::DescribeTreeDifference(reread, root), "");
}

TEST_F(XMLTreeBuilderFileTest, AFailedWriteLeavesTheOldFile)
{
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    ASSERT_EQ(builder.BuildFromSingleBuffer(kDocument, sizeof(kDocument) - 1), 0);
    // A plain file where a folder of the path must be.
    WriteText(Path("blocker"), "keep");
    EXPECT_NE(builder.WriteToDataFork(FM::ZCStPath(Path("blocker/doc.xml").c_str())), 0);
    EXPECT_EQ(ReadText(Path("blocker")), "keep");
}

TEST_F(XMLTreeBuilderFileTest, AppendToOpenFileWritesAtTheCursor)
{
    CXMLElement root;
    CXMLTreeBuilder builder(root);
    ASSERT_EQ(builder.BuildFromSingleBuffer(kDocument, sizeof(kDocument) - 1), 0);

    const std::string target = Path("log.txt");
    WriteText(target, "prefix\n");
    FM::ZCStPath path(target.c_str());
    ZTOpenFileType* file = FM::GetInvalidOpenFileRef();
    ASSERT_EQ(FM::OpenFile(path.GetPathRef(), FM::eWritePerm, file), 0);
    EXPECT_EQ(builder.AppendToOpenFile(file), 0);
    EXPECT_EQ(builder.AppendToOpenFile(file), 0);
    EXPECT_EQ(FM::CloseFile(file), 0);
    EXPECT_EQ(ReadText(target), std::string("prefix\n") + kDocument + kDocument);

    EXPECT_EQ(builder.AppendToOpenFile(FM::GetInvalidOpenFileRef()), eFMIllegalOpenFileRef);
}
