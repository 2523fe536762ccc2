// A scene's snapshot, the file "<id>.snap" in the snapshots folder beside the state file, in a line
// format of the console's own, read far faster than YAML:
//
//   kq4-snapshot 1
//   controls 2                        the count of the lines that follow, one a control
//   0 0 7 -1 -1 11 1
//   0 2 8 -1 -1 -1 0 Snare            six ids, the value, one space, the text to the end of the line
//   stems 1                           absent when no control carries a layout
//   0 2 0 -1 -1 8 101                 six ids and the layout of a strip's width listed above
//   routing 1                         absent when the scene holds no routing
//   <hex of one routing record>
//   end
//
// with the controls in the store's order, each given once, and in a text "\\" for a backslash,
// "\n" and "\r" for a line feed and a carriage return (a line whose text is empty ends in its space:
// "0 0 7 -1 -1 11 1 ").
#include "zcsimrouting.h"
#include "zcsimscenesfile.h"
#include "zcsimscenesfile_p.h"

std::string ZCSimScenesFile::RenderSnapshot(const ZSSimSnapshot& snapshot)
{
    std::string out;
    out.reserve(64 + snapshot.m_Controls.size() * 48 + snapshot.m_Routing.size() * 2 * sizeof(snapshot.m_Routing[0]));
    out += kSnapshotHead;
    out += "\ncontrols " + std::to_string(snapshot.m_Controls.size()) + "\n";
    char number[32];
    for (const auto& [key, entry] : snapshot.m_Controls)
    {
        for (int32_t id : key)
        {
            out.append(number, std::to_chars(number, number + sizeof number, id).ptr);
            out += ' ';
        }
        if (std::isnan(entry.m_Value) || std::isinf(entry.m_Value))
            out += SimFile_Number(entry.m_Value);
        else
            out.append(number, std::to_chars(number, number + sizeof number, entry.m_Value).ptr);
        out += ' ';
        SimScenes_AppendLineText(out, entry.m_Text);
    }
    std::size_t stems = 0;
    for (const auto& control : snapshot.m_Controls)
        stems += control.second.m_Stem != 0 ? 1 : 0;
    if (stems != 0)
    {
        out += "stems " + std::to_string(stems) + "\n";
        for (const auto& [key, entry] : snapshot.m_Controls)
        {
            if (entry.m_Stem == 0)
                continue;
            for (int32_t id : key)
            {
                out.append(number, std::to_chars(number, number + sizeof number, id).ptr);
                out += ' ';
            }
            out.append(number, std::to_chars(number, number + sizeof number, entry.m_Stem).ptr);
            out += '\n';
        }
    }
    if (snapshot.m_bHoldsRouting)
    {
        out += "routing " + std::to_string(snapshot.m_Routing.size()) + "\n";
        for (const auto& record : snapshot.m_Routing)
            out += SimScenes_ToHex(&record, sizeof record) + "\n";
    }
    out += "end\n";
    return out;
}

int ZCSimScenesFile::ParseSnapshot(const std::string& path, const std::string& text, ZSSimSnapshot& snapshot,
                                   std::string& why)
{
    ZCSimSceneLines reader(path, text, why);
    ZSSimSnapshot read;
    std::size_t count = 0;
    if (!reader.Expect(kSnapshotHead))
        return kScenesFileDamaged;
    if (!reader.Next())
        return reader.FailAtEnd("expected \"controls <count>\""), kScenesFileDamaged;
    if (!reader.Count("controls", ZCSimScenes::kMaxSnapshotControls, count))
        return kScenesFileDamaged;
    // The next of `count` lines of a list, up to the six ids of the control it starts with.
    const auto nextControl = [&reader](std::size_t count, const char* what, ZCSimControlStore::ZTKey& key) {
        if (!reader.Next())
            return reader.FailAtEnd("expected " + std::to_string(count) + " " + what);
        if (!reader.EndsLine())
            return reader.FailCutShort();
        for (int32_t& id : key)
            if (!reader.Int(id))
                return false;
        return true;
    };
    // The writer lists the controls in order, so a control given twice follows its first at once:
    // only the last control's line is kept, not a record of every one.
    ZSYamlFirstGiven last;
    // A line of a list (the controls, the layouts) after the one before it (null for the first): one
    // out of order, or given twice, is no file of the writer's. `named` is what the line gives,
    // `lines` what the list holds.
    const auto follows = [&reader, &last](const ZCSimControlStore::ZTKey* before, const ZCSimControlStore::ZTKey& key,
                                          const std::string& named, const char* one, const char* lines) {
        if (before == nullptr || *before < key)
            return true;
        if (*before == key)
            return reader.FailGivenTwice(named, last);
        return reader.Fail(named + " comes after " + one + " it should precede: the " + lines + " are not in order",
                           reader.LineStart());
    };
    for (std::size_t i = 0; i < count; ++i)
    {
        ZCSimControlStore::ZTKey key{};
        ZCSimControlStore::ZSEntry entry;
        if (!nextControl(count, "controls", key))
            return kScenesFileDamaged;
        const std::size_t valueAt = reader.At();
        if (!reader.Value(entry.m_Value) || !reader.Text(entry.m_Text))
            return kScenesFileDamaged;
        // A strip's width or tap the store would not take, refused at its value.
        const std::string value = ZCSimRouting::WhyNotValue(key, entry.m_Value);
        if (!value.empty())
            return reader.Fail(value, valueAt), kScenesFileDamaged;
        if (!follows(read.m_Controls.empty() ? nullptr : &read.m_Controls.rbegin()->first, key,
                     SimFile_ControlText(key), "a control", "controls"))
            return kScenesFileDamaged;
        last.m_Line = reader.Line();
        read.m_Controls.emplace_hint(read.m_Controls.end(), key, std::move(entry));
    }
    if (!reader.Next())
        return reader.FailAtEnd("expected \"stems <count>\", \"routing <count>\" or \"end\""), kScenesFileDamaged;
    // The layouts of the widths among the controls, in their order and each once, as the writer
    // lists them; a snapshot written before layouts were kept has none, and each width is read as
    // having its own.
    if (reader.StartsWith("stems"))
    {
        if (!reader.Count("stems", read.m_Controls.size(), count, "controls the snapshot lists"))
            return kScenesFileDamaged;
        auto at = read.m_Controls.end();
        for (std::size_t i = 0; i < count; ++i)
        {
            ZCSimControlStore::ZTKey key{};
            if (!nextControl(count, "stems", key))
                return kScenesFileDamaged;
            if (!follows(at == read.m_Controls.end() ? nullptr : &at->first, key,
                         "the layout of " + SimFile_ControlText(key), "one", "layouts"))
                return kScenesFileDamaged;
            at = read.m_Controls.lower_bound(key);
            if (at == read.m_Controls.end() || at->first != key)
                return reader.Fail("the layout of " + SimFile_ControlText(key) + ", which the snapshot does not list",
                                   reader.LineStart()),
                       kScenesFileDamaged;
            const std::string why =
                ZCSimRouting::WhyNotLayout(key, at->second.m_Value, reader.Rest(), at->second.m_Stem);
            if (!why.empty())
                return reader.Fail(why), kScenesFileDamaged;
            last.m_Line = reader.Line();
        }
        if (!reader.Next())
            return reader.FailAtEnd("expected \"routing <count>\" or \"end\""), kScenesFileDamaged;
    }
    if (!reader.Is("end"))
    {
        if (!reader.Count("routing", ZCSimScenes::kMaxSnapshotRouting, count))
            return kScenesFileDamaged;
        read.m_bHoldsRouting = true;
        read.m_Routing.resize(count);
        for (auto& record : read.m_Routing)
        {
            if (!reader.Next())
                return reader.FailAtEnd("expected " + std::to_string(count) + " routing records"), kScenesFileDamaged;
            if (!reader.EndsLine())
                return reader.FailCutShort(), kScenesFileDamaged;
            if (!reader.Hex(&record, sizeof record))
                return kScenesFileDamaged;
        }
        if (!reader.Expect("end"))
            return kScenesFileDamaged;
    }
    else if (!reader.EndsLine())
        return reader.Fail("expected \"end\" on a line of its own"), kScenesFileDamaged;
    if (!reader.AtEnd())
        return reader.Next(), reader.Fail("text after the end of the snapshot"), kScenesFileDamaged;
    ZCSimRouting::TakeOldTaps(read.m_Controls);
    snapshot = std::move(read);
    return 0;
}

int ZCSimScenesFile::ReadSnapshot(const std::string& path, ZSSimSnapshot& snapshot, std::string& why)
{
    std::string text;
    switch (SimFile_Read(path, kMaxSnapshotBytes, "scene snapshot", text, why))
    {
    case ZESimFileRead::eRead:
        break;
    case ZESimFileRead::eMissing:
        why = path + ": the file is missing";
        return kScenesFileNotFound;
    default:
        return kScenesFileDamaged;
    }
    try
    {
        return ParseSnapshot(path, text, snapshot, why);
    }
    catch (const std::exception& e)
    {
        // Memory included: a refusal of the file, never the end of the program.
        why = path + ": " + e.what();
        return kScenesFileDamaged;
    }
}
