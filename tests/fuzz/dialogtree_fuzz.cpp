// Fuzz target: arbitrary bytes as the YAML text of a tree dialog ("Load Preset") and the filter
// typed over it: the first line is the filter, the rest the text. Building the tree must either
// refuse the text with the YAML library's exception or fill the tree control without crashing,
// and what the tree shows must hold to the filter: every item shown matches the filter's words,
// lies under an item that matches, or holds a match below it.
#include "nativecontrols.h"
#include "nativewindow.h"
#include "zcdialogs.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

using namespace tqTarnoV12_3_0_112;
namespace PVM = tqTarnoV12_3_0_112::PluginViewManager;

namespace {
using tqNative::Handle;

Handle Next(Handle tree, std::uintptr_t which, Handle item)
{
    return static_cast<Handle>(
        tqNative::SendMessage(tree, tqNative::kMsgTreeGetNext, which, static_cast<std::intptr_t>(item)));
}

std::string TextOf(Handle tree, Handle item)
{
    tqNative::TreeItemInfo info;
    info.item = item;
    tqNative::SendMessage(tree, tqNative::kMsgTreeGetItem, 0, reinterpret_cast<std::intptr_t>(&info));
    return info.text;
}

// Whether the items from 'first' on (and their children) hold to the filter; sets 'matched' when
// one of them or one below them matches it. Depth is bounded by the YAML library's own limit.
bool HoldsToFilter(Handle tree, Handle first, const std::string& filter, bool underMatch, bool& matched)
{
    matched = false;
    for (Handle item = first; item != tqNative::kNoHandle; item = Next(tree, tqNative::kTreeNextNext, item))
    {
        const bool self = PVM::FilterMatches(TextOf(tree, item).c_str(), filter.c_str());
        bool below = false;
        if (!HoldsToFilter(tree, Next(tree, tqNative::kTreeNextChild, item), filter, underMatch || self, below))
            return false;
        if (!self && !below && !underMatch)
            return false;
        matched = matched || self || below;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Handle tree = [] {
        tqNative::EnsureControlClasses();
        return tqNative::CreateWindowEx(0, tqNative::kClassTree, "", 0, 0, 0, 200, 200, tqNative::kNoHandle, 0,
                                        nullptr);
    }();
    if (tree == tqNative::kNoHandle)
        std::abort();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    // The dialog passes at most 254 bytes of the filter it is typed.
    const std::string filter =
        newline == std::string::npos ? std::string() : input.substr(0, std::min<std::size_t>(newline, 254));
    // The dialog hands the library a C string: it ends at the first NUL byte.
    const std::string text = newline == std::string::npos ? input : input.substr(newline + 1);
    std::unique_ptr<PVM::ZCFilteredDialogTree> dialogTree;
    try
    {
        dialogTree.reset(new PVM::ZCFilteredDialogTree(text.c_str(), ZCFixedString<15>("/")));
    }
    catch (const std::exception&)
    {
        return 0;  // a text that is no YAML tree: the dialog reports it and shows nothing
    }
    // Any tree the text makes is filled without an exception.
    dialogTree->FillTree(static_cast<std::uintptr_t>(tree), filter.c_str());
    bool matched = false;
    if (!HoldsToFilter(tree, Next(tree, tqNative::kTreeNextRoot, tqNative::kNoHandle), filter, false, matched))
        std::abort();
    return 0;
}
