// Bounds on what a reader takes from a yaml-cpp tree of a file that came from outside the program.
//
// The tree shares an aliased node, so it stays about as small as the text. The cost comes when a
// reader walks it and copies: a text anchored once and used by alias in a hundred thousand places,
// or ten lists of ten aliases of the list before, expands to gigabytes or 10^9 steps from a few
// lines. YamlBound_Check walks the tree as such a reader would, each alias again wherever it is
// used, counting values and the bytes of scalar text, and stops at the first value past its budget,
// so it answers at once however far the document would expand. A reader calls it before it reads
// anything, and converts scalars to numbers and truth values through YamlBound_As, which refuses a
// scalar longer than any number is written before the library spends time on it.
//
// Header-only users need nothing but yaml-cpp; the walk lives in the foundation library.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <string>
#include <type_traits>

#include <yaml-cpp/yaml.h>

// What a reader may take from one document.
struct ZSYamlBudget
{
    // Map pairs and sequence entries, each counted every time the walk reaches it.
    std::size_t m_MaxValues = 0;
    // Bytes of scalar text (keys too), each counted every time the walk reaches it.
    std::size_t m_MaxBytes = 0;
};

// The budget of a file of at most maxFileBytes bytes: without aliases it cannot hold more values or
// more bytes of scalar text than it has bytes (an escape or a folded line only ever shortens its
// text), so no file its reader accepts is refused, and an alias can at most fill that budget. A
// small file has the budget of kYamlMinBudget bytes, room for the aliases a hand-edited file uses to
// say a thing once.
constexpr std::size_t kYamlMinBudget = 64 * 1024;
ZSYamlBudget YamlBound_ForFile(std::size_t maxFileBytes);

// A document past its budget, thrown with the mark of the first value past it. A YAML::Exception,
// so a reader that refuses a malformed document refuses this one the same way.
class ZCYamlOverBudget : public YAML::Exception
{
public:
    ZCYamlOverBudget(const YAML::Mark& mark, const std::string& message) : YAML::Exception(mark, message) {}
};

// Levels of containers within containers the walk follows. The parser refuses a document nested
// some 500 levels deep, so only aliases go further: an alias used within the node it names makes a
// tree without an end, which a reader walking it would follow until its stack ran out.
constexpr std::size_t kYamlMaxDepth = 1024;

// Walks root as a reader would and throws ZCYamlOverBudget at the first value past the budget:
// "more than <n> values in the <what>", "more than <n> bytes of text in the <what>" or "values
// nested more than <kYamlMaxDepth> levels deep in the <what>". With stop,
// the walk ends once stop is set and answers false (the caller then ends its read); true when the
// whole document was walked within the budget.
bool YamlBound_Check(const YAML::Node& root, const ZSYamlBudget& budget, const std::string& what,
                     const std::atomic<bool>* stop = nullptr);

// The longest scalar converted to a number or a truth value. The longest text of a double written
// in full is some 25 characters; room is left for zeros and blanks a hand-edited file may hold.
constexpr std::size_t kYamlMaxNumberChars = 128;

// Whether a scalar may be handed to a conversion to T: any text to a std::string, at most
// kYamlMaxNumberChars bytes to anything else.
template <class T>
bool YamlBound_Convertible(const YAML::Node& node)
{
    return std::is_same<T, std::string>::value || !node.IsScalar() || node.Scalar().size() <= kYamlMaxNumberChars;
}

// node.as<T>(), but a scalar too long to be a number is a bad conversion (the node's mark) before
// the library reads it.
template <class T>
T YamlBound_As(const YAML::Node& node)
{
    if (!YamlBound_Convertible<T>(node))
        throw YAML::TypedBadConversion<T>(node.Mark());
    return node.as<T>();
}

// YAML::convert<T>::decode with the same bound: false for a scalar too long to be a number.
template <class T>
bool YamlBound_Decode(const YAML::Node& node, T& out)
{
    return YamlBound_Convertible<T>(node) && YAML::convert<T>::decode(node, out);
}

// The one form a reader's refusal takes: "<file>:<line>:<column>: <message>", or "<file>: <message>"
// where there is no place. Never the library's own "yaml-cpp: error at line ..." text.
std::string YamlBound_Error(const std::string& file, const YAML::Mark& mark, const std::string& message);

// What a read threw, said to a user: a YAML::Exception's message (without the library's prefix);
// running out of memory (std::bad_alloc, std::length_error) as a file too large to read; anything
// else by what it says.
std::string YamlBound_Reason(const std::exception& failure);

// The refusal for whatever a read threw: YamlBound_Reason with the file, and the place a
// YAML::Exception names.
std::string YamlBound_Error(const std::string& file, const std::exception& failure);
