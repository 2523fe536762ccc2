// Building an XML element tree from a 10 MB document, against expat parsing the same bytes with
// empty handlers: the bare parse is the limit the builder can approach. Prints MB/s of both and
// the builder's share of the limit, with a fresh heap and with a heap grown by earlier builds.
#include <benchmark/benchmark.h>

#include <expat.h>
#include <malloc.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "ratioreporter.h"
#include "xml/cxmltreebuilder.h"

using namespace tqTarnoV12_3_0_112::XML;

namespace {

constexpr size_t kDocumentBytes = 10 * 1000 * 1000;

// Records of the kind the library's documents hold: attributes, nested elements, text with
// entities, empty elements, some CDATA.
const std::string& Document()
{
    static const std::string doc = [] {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library version=\"3\">\n";
        for (int i = 0; text.size() < kDocumentBytes; ++i)
        {
            const std::string n = std::to_string(i);
            text += "  <item ID=\"" + n + "\" name=\"Channel " + n + "\" kind=\"input\" gain=\"-3.50000\">\n";
            text += "    <label>Vocal &amp; guitar " + n + "</label>\n";
            text += "    <route from=\"" + n + "\" to=\"" + std::to_string(i % 64) + "\"/>\n";
            text += "    <settings><eq band=\"1\" freq=\"120\"/><eq band=\"2\" freq=\"2400\"/><mute/></settings>\n";
            if (i % 16 == 0)
                text += "    <note><![CDATA[free text <with> markup & stuff]]></note>\n";
            text += "  </item>\n";
        }
        text += "</library>\n";
        return text;
    }();
    return doc;
}

void SetRate(benchmark::State& state)
{
    state.counters["MB/s"] =
        benchmark::Counter(double(Document().size()) / 1e6 * double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(Document().size()) * int64_t(state.iterations()));
}

void XMLCALL NoStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL NoEnd(void*, const XML_Char*) {}
void XMLCALL NoText(void*, const XML_Char*, int) {}

void BM_ExpatEmptyHandlers(benchmark::State& state)
{
    const std::string& doc = Document();
    for (auto _ : state)
    {
        XML_Parser parser = XML_ParserCreate(nullptr);
        XML_SetElementHandler(parser, NoStart, NoEnd);
        XML_SetCharacterDataHandler(parser, NoText);
        if (XML_Parse(parser, doc.data(), int(doc.size()), XML_FALSE) != XML_STATUS_OK)
            state.SkipWithError("expat failed");
        XML_ParserFree(parser);
    }
    SetRate(state);
}
BENCHMARK(BM_ExpatEmptyHandlers)->Unit(benchmark::kMillisecond);

void BuildTrees(benchmark::State& state)
{
    const std::string& doc = Document();
    size_t elements = 0;
    size_t bytes = 0;
    for (auto _ : state)
    {
        auto root = std::make_unique<CXMLElement>();
        {
            CXMLTreeBuilder builder(*root);
            if (builder.BuildFromSingleBuffer(doc.data(), doc.size()) != 0 || !root->IsValid())
                state.SkipWithError("builder failed");
        }
        state.PauseTiming();  // freeing the tree is not building it
        elements = root->CountSubElements(100);
        bytes = root->GetMemoryUsage();
        root.reset();
        state.ResumeTiming();
    }
    SetRate(state);
    state.counters["elements"] = double(elements);
    state.counters["tree_MB"] = double(bytes) / 1e6;
}

// The heap gives the freed tree back to the system, so every build touches fresh pages: the cost
// of a program's first large document.
void BM_TreeBuilder(benchmark::State& state)
{
    BuildTrees(state);
}
BENCHMARK(BM_TreeBuilder)->Unit(benchmark::kMillisecond);

// The heap keeps what it has grown to, as in a program that has built trees before.
void BM_TreeBuilderWarmHeap(benchmark::State& state)
{
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 256 << 20);
    {
        CXMLElement warmUp;
        CXMLTreeBuilder builder(warmUp);
        builder.BuildFromSingleBuffer(Document().data(), Document().size());
    }
    BuildTrees(state);
}
BENCHMARK(BM_TreeBuilderWarmHeap)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    std::printf("document: %.1f MB\n", double(Document().size()) / 1e6);
    ZCRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const ZCRatioReporter::ZSMeasure rate{"MB/s"};
    for (const char* name : {"BM_TreeBuilder", "BM_TreeBuilderWarmHeap"})
    {
        const double tree = reporter.Median(name, rate);
        const double bare = reporter.Median("BM_ExpatEmptyHandlers", rate);
        if (tree > 0 && bare > 0)
            std::printf("%-24s %7.1f MB/s against bare expat %7.1f MB/s (medians)\n", name, tree, bare);
        reporter.PrintRatio("tree builder", name, "BM_ExpatEmptyHandlers", "at least 0.50", rate);
    }
    benchmark::Shutdown();
    return 0;
}
