// The firmware list run the console asks for (see zcsimreflash.h).
#include "zcsimreflash.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "zcsimmessages.h"
#include "zhex.h"
#include "zssurfaceevent.h"

namespace {
// Turns an ordered list of device MACs into the fixed-layout message that asks for a firmware run,
// and reads such a list from a fixture. The fixture reader checks each MAC and keeps its text in
// lower case; the message builder parses the text again into bytes, so a request that came by
// another road is held to the same form. The send path builds the message first and sends nothing
// when it could not be built.
constexpr std::size_t kMACBytes = 6;
constexpr std::size_t kEntryBytes = 10;  // the binary MAC, then the int32 kind
constexpr int32_t kIODeviceKind = 0;

static_assert(ZSMixerMsgTexts::kNumTexts * ZSMixerMsgTexts::kTextSize == ZSSimReflashRequest::kMaxDevices * kEntryBytes,
              "the device block holds 64 entries");
// The device block at 1084, then the count at 1724, the force flag at 1728 and the option byte at 1732.
static_assert(sizeof(ZSMixerMsg) == 1084 && sizeof(ZSMixerMsgTexts) == 1733, "the list run's message layout");

// "aa:bb:cc:dd:ee:ff" (either case) into its six bytes; false for any other text.
bool ParseMAC(const std::string& text, uint8_t (&out)[kMACBytes])
{
    // Six pairs and five colons make 6 * 3 - 1 = 17 characters; with the length fixed here, no
    // index below runs past the text.
    if (text.size() != kMACBytes * 3 - 1)
        return false;
    for (std::size_t i = 0; i < kMACBytes; ++i)
    {
        // Pair i starts at i * 3 and its colon stands at i * 3 + 2. The last pair, at 15 and 16,
        // has none, so the colon is looked at only for the first five.
        if (!BytesOfHex(text.data() + i * 3, 2, &out[i], 1) || (i + 1 < kMACBytes && text[i * 3 + 2] != ':'))
            return false;
    }
    return true;
}

std::string LowerMac(std::string text)
{
    // The cast to unsigned char is needed because std::tolower is undefined for a negative char.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

void SimReflash_ParseFixture(ZCSimFixtureSection& reader, const YAML::Node& node, const std::string& path,
                             ZSSimReflashRequest& out)
{
    if (!reader.Map(node, path, {"devices", "force", "option"}))
        return;
    reader.Opt(node, path, "force", out.m_bForce, "true or false");
    reader.Opt(node, path, "option", out.m_bOption, "true or false");
    const YAML::Node devices = node["devices"];
    if (!devices)
    {
        reader.Error(node, path + ".devices", "missing (the MACs of the devices to update, in order)");
        return;
    }
    if (!reader.Sequence(devices, path + ".devices", ZSSimReflashRequest::kMaxDevices))
        return;
    if (devices.size() == 0)
        reader.Error(devices, path + ".devices", "expected at least one device");
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        const std::string at = path + ".devices[" + std::to_string(i) + "]";
        std::string mac;
        uint8_t bytes[kMACBytes];
        // A bad entry is left out and the loop goes on, so the entries after it are still checked.
        if (!reader.Read(devices[i], at, mac, "a MAC text"))
            continue;
        if (!ParseMAC(mac, bytes))
            reader.Error(devices[i], at, "\"" + mac + "\" is no MAC (six hexadecimal pairs joined by colons)");
        else
            out.m_MACs.push_back(LowerMac(mac));
    }
}

std::shared_ptr<ZSMixerMsg> SimReflash_MakeMessage(const ZSSimReflashRequest& request,
                                                   const std::function<int(const std::string&)>& kindOf)
{
    if (request.m_MACs.empty() || request.m_MACs.size() > ZSSimReflashRequest::kMaxDevices)
        return nullptr;
    auto message = std::make_shared<ZSMixerMsgTexts>();
    // The text block is filled as raw bytes, entry i at i * 10: the third device has its MAC at 20
    // and its kind at 26. The kind is not aligned there, hence the memcpy.
    auto* block = reinterpret_cast<uint8_t*>(message->m_Texts);
    for (std::size_t i = 0; i < request.m_MACs.size(); ++i)
    {
        uint8_t mac[kMACBytes];
        if (!ParseMAC(request.m_MACs[i], mac))
            return nullptr;
        // The lookup is asked in lower case however the request spells the MAC.
        const int known = kindOf ? kindOf(LowerMac(request.m_MACs[i])) : -1;
        const int32_t kind = known < 0 ? kIODeviceKind : known;
        std::memcpy(block + i * kEntryBytes, mac, kMACBytes);
        std::memcpy(block + i * kEntryBytes + kMACBytes, &kind, sizeof kind);
    }
    message->m_ValueA = static_cast<int32_t>(request.m_MACs.size());
    message->m_ValueB = request.m_bForce ? 1 : 0;
    message->m_Flag = request.m_bOption ? 1 : 0;
    return message;
}

int64_t ZCSimMessages::RequestListReflash(const ZSSimReflashRequest& request)
{
    ZTDeviceKind kinds;
    {
        // The function is copied under the lock and called after its release, so the lookup runs
        // without this mutex held here.
        std::lock_guard<std::mutex> lock(m_Mutex);
        kinds = m_DeviceKind;
    }
    std::shared_ptr<ZSMixerMsg> message = SimReflash_MakeMessage(request, kinds);
    return message ? Send(std::move(message)) : -1;
}
