// Structural comparison of element trees for the XML tests and the fuzz target.
#pragma once

#include <string>

#include "xml/cxmlelement.h"

namespace xmltest {

using tqTarnoV12_3_0_112::XML::CXMLElement;

// Empty when a and b hold the same tree, else where and how they first differ. A CDATA flag on an
// empty text is not compared: nothing of it is ever written.
inline std::string DescribeTreeDifference(const CXMLElement& a, const CXMLElement& b, const std::string& where = "")
{
    const std::string here = where + "/" + a.m_Name.c_str();
    if (a.m_Name.compare(b.m_Name) != 0)
        return here + ": name differs from " + b.m_Name.c_str();
    if (a.m_Text != b.m_Text)
        return here + ": text \"" + a.m_Text + "\" vs \"" + b.m_Text + "\"";
    if (!a.m_Text.empty() && a.m_IsCDATA != b.m_IsCDATA)
        return here + ": CDATA flag differs";
    if (a.m_Attribs != b.m_Attribs)
        return here + ": attributes \"" + a.m_Attribs + "\" vs \"" + b.m_Attribs + "\"";
    if (a.GetError() != b.GetError())
        return here + ": error " + std::to_string(a.GetError()) + " vs " + std::to_string(b.GetError());
    if (a.m_SubElements.size() != b.m_SubElements.size())
        return here + ": " + std::to_string(a.m_SubElements.size()) + " vs " + std::to_string(b.m_SubElements.size()) +
               " sub-elements";
    for (size_t i = 0; i < a.m_SubElements.size(); ++i)
    {
        std::string diff = DescribeTreeDifference(*a.m_SubElements[i], *b.m_SubElements[i], here);
        if (!diff.empty())
            return diff;
    }
    return std::string();
}

}  // namespace xmltest
