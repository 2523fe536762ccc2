// Small helpers of tqMixerAppUtils: DAW detection over /proc, key messages, windows, shortcuts,
// texts and colours, host name, processor and memory load, application kind.
#include "commonutils_system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include <boost/asio/ip/host_name.hpp>

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "zcutf8text.h"

namespace tqMixerAppUtils {

namespace {

// One slot for the whole program, made at first use, so it works during static initialization too.
// Empty means that FindDAWWindow scans the processes. Setting and reading it take no lock.
std::shared_ptr<ZIDAWWindowSource>& DAWSourceSlot()
{
    static std::shared_ptr<ZIDAWWindowSource> s_source;
    return s_source;
}

// Empty until SetKeyPoster fills it; PostKeyDown and PostKeyUp then do nothing.
ZTKeyPoster& KeyPosterSlot()
{
    static ZTKeyPoster s_poster;
    return s_poster;
}

// Compiling the pattern is costly and a scan asks it for many names, so it is built once, also
// when several threads come first together. Upper and lower case count as equal.
const std::regex& DAWPattern()
{
    static std::once_flag s_once;
    static std::unique_ptr<std::regex> s_pattern;
    std::call_once(s_once, [] {
        s_pattern = std::make_unique<std::regex>(
            "(bitwig studio\\.exe)|(cubase.*\\.exe)|(nuendo.*\\.exe)|(studio one\\.exe)|(protools\\.exe)|"
            "(fl64\\.exe)|(reaper\\.exe)|(ableton live.*\\.exe)",
            std::regex::ECMAScript | std::regex::icase);
    });
    return *s_pattern;
}

// Cuts at either kind of slash, as a Windows program's argv[0] may hold backslashes:
// C:\Apps\reaper.exe gives reaper.exe. A name without a slash comes back whole.
std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Page Up to the arrow keys, Insert and Delete. They share scan codes with the numpad: 0x24 (Home)
// and 0x67 (numpad 7) both give 0x47, and only the extended bit tells them apart.
bool IsExtendedKey(uint32_t vk)
{
    return (vk >= 0x21 && vk <= 0x28) || vk == 0x2D || vk == 0x2E;
}

// Reads the first "cpu" line of a /proc/stat text: idle (idle + iowait) and total jiffies.
bool ReadCpuTimes(const std::string& path, uint64_t& idle, uint64_t& total)
{
    std::ifstream in(path);
    std::string label;
    if (!(in >> label) || label != "cpu")
        return false;
    uint64_t value = 0;
    uint64_t fields[10] = {};
    int n = 0;
    // Reading a number skips white space, line ends too, so the end of the line is looked for
    // first; otherwise the read would run on into the next line.
    while (n < 10 && in.peek() != '\n' && (in >> value))
        fields[n++] = value;
    // Idle is the fourth field; a shorter line cannot give it. Both outputs are still untouched
    // here, so a caller's earlier values survive a failure.
    if (n < 4)
        return false;
    // user nice system idle iowait irq softirq steal; guest times are already in user and nice.
    total = 0;
    for (int i = 0; i < n && i < 8; ++i)
        total += fields[i];
    // For "cpu 100 0 50 800 50" idle is 800 + 50 = 850 and total is 1000. A line of only four
    // fields has no iowait to add.
    idle = fields[3] + (n > 4 ? fields[4] : 0);
    return true;
}

}  // namespace

// ---- DAW window detection and key forwarding ------------------------------------------------

void SetDAWWindowSource(std::shared_ptr<ZIDAWWindowSource> source)
{
    // A null source brings back the scan of the processes.
    DAWSourceSlot() = std::move(source);
}

// Makes a candidate of each process directory except this program's own. There is no window here,
// so the process id takes the place of the handle. A root that cannot be opened gives an empty
// list.
std::vector<ZSDAWWindowCandidate> ScanProcessesForDAW(const std::string& procRoot)
{
    std::vector<ZSDAWWindowCandidate> result;
    DIR* dir = opendir(procRoot.c_str());
    if (!dir)
        return result;
    const long self = static_cast<long>(getpid());
    while (const dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        // Only the directories named by digits alone are processes; the rest of /proc is passed
        // over.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const long pid = std::strtol(name.c_str(), nullptr, 10);
        if (pid == self)
            continue;
        ZSDAWWindowCandidate candidate;
        candidate.m_hWnd = static_cast<quintptr>(pid);
        char target[4096];
        const std::string exeLink = procRoot + "/" + name + "/exe";
        // readlink writes no terminator, so one byte of the buffer is kept back for the one set
        // below.
        const ssize_t len = readlink(exeLink.c_str(), target, sizeof(target) - 1);
        if (len <= 0)
        {
            // Another user's process, or one that is gone: it cannot be inspected.
            candidate.m_bProcessOpened = false;
            result.push_back(candidate);
            continue;
        }
        target[len] = '\0';
        candidate.m_imageFileName = FileNamePart(target);
        // A Windows program run through a compatibility loader names its real image in argv[0].
        if (candidate.m_imageFileName.rfind("wine", 0) == 0)
        {
            // The arguments in cmdline are separated by zero bytes, so reading up to the first one
            // gives argv[0] even when it holds blanks. If it is empty or unreadable, the loader's
            // own name stays.
            std::ifstream cmdline(procRoot + "/" + name + "/cmdline", std::ios::binary);
            std::string argv0;
            if (std::getline(cmdline, argv0, '\0') && !argv0.empty())
                candidate.m_imageFileName = FileNamePart(argv0);
        }
        result.push_back(candidate);
    }
    closedir(dir);
    return result;
}

// The match must cover the whole name: in reaper.exe.bak it covers 10 of 14 characters, so that is
// no DAW.
bool IsDAWImageFileName(const std::string& fileName)
{
    std::smatch match;
    return std::regex_search(fileName, match, DAWPattern()) && static_cast<size_t>(match.length(0)) == fileName.size();
}

// FindDAWWindow leaves the info alone until this has been called for it.
bool EnableDAWDetection(ZSDAWWindowInfo& info)
{
    info.m_bDetectionEnabled = true;
    return true;
}

void FindDAWWindow(ZSDAWWindowInfo& info)
{
    if (!info.m_bDetectionEnabled)
        return;
    // Cleared first, so a DAW that has been closed does not stay found. The old handle is not
    // cleared: m_hWnd counts only while m_bFound is set.
    info.m_bFound = false;
    // A source that has been set replaces the process scan; the two are not combined.
    const std::vector<ZSDAWWindowCandidate> windows =
        DAWSourceSlot() ? DAWSourceSlot()->EnumerateTopLevelWindows() : ScanProcessesForDAW();
    for (const ZSDAWWindowCandidate& window : windows)
    {
        // False means stop, as with a Windows enumeration callback, so the first DAW in the list
        // wins.
        if (!DAWWindowEnumProc(window, info))
            break;
    }
}

bool DAWWindowEnumProc(const ZSDAWWindowCandidate& window, ZSDAWWindowInfo& info)
{
    // A hidden window, one owned by another, or one whose process could not be inspected is passed
    // over, and the search goes on.
    if (!window.m_bVisible || window.m_bOwned || !window.m_bProcessOpened)
        return true;
    if (!IsDAWImageFileName(window.m_imageFileName))
        return true;
    info.m_hWnd = window.m_hWnd;
    info.m_bFound = true;
    return false;
}

void SetKeyPoster(ZTKeyPoster poster)
{
    KeyPosterSlot() = std::move(poster);
}

// Scan codes follow the place of a key on the keyboard, so letters and numpad digits need tables,
// while the digit row and F1 to F10 run on and are computed. An unknown key gives 0.
uint32_t VirtualKeyToScanCode(uint32_t vk)
{
    // Set-1 scan codes of the keys a plug-in window passes on.
    static const uint8_t kLetters[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
                                         0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
    static const uint8_t kNumpad[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    static const struct
    {
        uint32_t vk;
        uint32_t scan;
    } kOthers[] = {
        {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x14, 0x3A}, {0x1B, 0x01},
        {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D},
        {0x28, 0x50}, {0x2D, 0x52}, {0x2E, 0x53}, {0x6A, 0x37}, {0x6B, 0x4E}, {0x6D, 0x4A}, {0x6E, 0x53}, {0x6F, 0x35},
        {0x7A, 0x57}, {0x7B, 0x58}, {0xBA, 0x27}, {0xBB, 0x0D}, {0xBC, 0x33}, {0xBD, 0x0C}, {0xBE, 0x34}, {0xBF, 0x35},
        {0xC0, 0x29}, {0xDB, 0x1A}, {0xDC, 0x2B}, {0xDD, 0x1B}, {0xDE, 0x28},
    };
    if (vk >= 'A' && vk <= 'Z')
        return kLetters[vk - 'A'];
    if (vk >= '1' && vk <= '9')
        return 0x02 + (vk - '1');
    // Zero lies to the right of nine: '1' to '9' give 0x02 to 0x0A, and '0' comes next, not before
    // them.
    if (vk == '0')
        return 0x0B;
    if (vk >= 0x60 && vk <= 0x69)
        return kNumpad[vk - 0x60];
    if (vk >= 0x70 && vk <= 0x79)  // F1..F10
        return 0x3B + (vk - 0x70);
    // F11 and F12 are found here, as their codes do not follow on from F10's 0x44.
    for (const auto& k : kOthers)
    {
        if (k.vk == vk)
            return k.scan;
    }
    return 0;
}

uint32_t MakeKeyLParam(uint32_t virtualKey, bool keyUp)
{
    // The low 16 bits are the repeat count, here 1, and the scan code starts at bit 16: 'A' gives
    // 0x001E0001.
    uint32_t lParam = (VirtualKeyToScanCode(virtualKey) << 16) | 1u;
    if (IsExtendedKey(virtualKey))
        lParam |= 0x01000000u;
    // Bits 30 and 31 say that the key was down before and is now being released, as a key-up
    // message must: 'A' gives 0xC01E0001.
    if (keyUp)
        lParam |= 0xC0000000u;
    return lParam;
}

// Without a found window or a poster the key is dropped silently, so callers need not ask first.
void PostKeyDown(const ZSDAWWindowInfo& info, uint32_t virtualKey)
{
    if (info.m_bFound && KeyPosterSlot())
        KeyPosterSlot()(info.m_hWnd, kWmKeyDown, virtualKey, MakeKeyLParam(virtualKey, false));
}

void PostKeyUp(const ZSDAWWindowInfo& info, uint32_t virtualKey)
{
    if (info.m_bFound && KeyPosterSlot())
        KeyPosterSlot()(info.m_hWnd, kWmKeyUp, virtualKey, MakeKeyLParam(virtualKey, true));
}

// ---- Windows and widgets ----------------------------------------------------------------------

void ShowWindowInFront(QWidget* widget)
{
    // A build with assertions stops here on null; in one without them the check below just
    // returns.
    Q_ASSERT_X(widget != nullptr, "ShowWindowInFront", "pWidgetWnd != 0");
    if (!widget)
        return;
    // show() would leave a minimized window minimized. Raising and activating come after, as they
    // are meant for a window that is already on screen.
    if (widget->isMinimized())
        widget->showNormal();
    else
        widget->show();
    widget->raise();
    widget->activateWindow();
}

// Any widget inside the active window counts, not just the window itself; null gives false.
bool IsWindowActive(QWidget* widget)
{
    return widget && widget->window() == QApplication::activeWindow();
}

void MoveWidget(QWidget* widget, const QPoint& position)
{
    if (widget)
        widget->move(position);
}

// ---- Key shortcuts ----------------------------------------------------------------------------

void TrackShiftShortcutPress(QKeyEvent* event, bool& firstFlag, bool& secondFlag, bool& handled)
{
    // Shift must be the only modifier, so Ctrl+Shift+F is left to others. Repeats of a held key
    // are ignored as well, so one press counts once.
    if (!event->isAutoRepeat() && event->modifiers() == Qt::ShiftModifier &&
        (event->key() == Qt::Key_F || event->key() == Qt::Key_B))
    {
        (event->key() == Qt::Key_F ? firstFlag : secondFlag) = true;
        handled = true;
        event->accept();
        return;
    }
    // An ignored key travels on to the parent widget, which may have a use for it.
    event->ignore();
}

void TrackShiftShortcutRelease(QKeyEvent* event, bool& firstFlag, bool& secondFlag, bool& handled)
{
    // The modifiers are not asked here, since the user may let go of Shift before the letter.
    // Releasing any of the three keys ends both shortcuts.
    if (!event->isAutoRepeat() &&
        (event->key() == Qt::Key_B || event->key() == Qt::Key_F || event->key() == Qt::Key_Shift))
    {
        firstFlag = false;
        secondFlag = false;
        handled = true;
        event->accept();
        return;
    }
    event->ignore();
}

// ---- Texts and colours ------------------------------------------------------------------------

void ElideMiddle(const QString& source, int maxLength, int blankCount, QString& output)
{
    // The leading blanks are added after trimming and count towards maxLength, so they take room
    // from the text.
    output = QString(qMax(0, blankCount), QLatin1Char(' ')) + source.trimmed();
    if (output.size() <= maxLength)
        return;
    // The longest "head..tail" with halves of at most equal room that fits; one character a side at
    // the least. Each half holds whole characters as the user sees them: the head is cut after its
    // last whole one, the tail starts at the first that begins in its room.
    const int n = qMax(1, (maxLength - 2) / 2);
    // If the first character alone is wider than the room, it is taken whole, so the head is never
    // empty.
    const int head = qMax(WholeCharactersWithin(output, n), CharacterEnd(output, 0));
    const int from = output.size() - n;
    // The same at the end: the tail starts no later than the last character, so that one is kept
    // whole too.
    const int tail = qMin(from > 0 ? CharacterEnd(output, from - 1) : 0, CharacterStart(output, output.size()));
    if (head >= tail)
        return;  // one character longer than the room: shown whole, never cut inside
    // With maxLength 10 each half gets (10 - 2) / 2 = 4, so abcdefghijklmnop, cut at 4 and 12,
    // becomes abcd..mnop. An odd maxLength leaves one place unused.
    output = output.left(head) + QStringLiteral("..") + output.mid(tail);
}

void PadLeft(const char* text, QString& output, int blankCount)
{
    // Only the text is trimmed, not the blanks put before it. Null counts as an empty text and
    // gives the blanks alone.
    output = QString(qMax(0, blankCount), QLatin1Char(' ')) + QString::fromUtf8(text ? text : "").trimmed();
}

QColor ReadableInkOn(const QColor& background)
{
    // Undoes the sRGB curve: the weights below hold for linear light, not for the stored values.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    const double l = 0.2126 * channel(background.redF()) + 0.7152 * channel(background.greenF()) +
                     0.0722 * channel(background.blueF());
    // Compares the contrast of black ink with that of white and takes the greater. For a grey of
    // 128, l is about 0.22, giving about 5.3 for black against 3.9 for white, so black. The change
    // comes near l = 0.18.
    return (l + 0.05) / 0.05 > 1.05 / (l + 0.05) ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

int LineEditTextHeight(const QLineEdit* edit)
{
    // As the edit lays out its text: the style's contents rectangle for a frame of the edit's kind
    // (a style sheet's border and padding count there), its text margins, and one pixel above and
    // below that the edit keeps free.
    constexpr int kEditVerticalMargin = 1;
    // Until it is polished a widget may lack its style sheet's font, border and padding, and the
    // measure would be wrong.
    const_cast<QLineEdit*>(edit)->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit);
    const QMargins margins = edit->textMargins();
    return contents.height() - margins.top() - margins.bottom() - 2 * kEditVerticalMargin;
}

// Tries sizes from maxPixels downwards, so the first that fits is the largest. Call it again when
// the edit's height or style changes, as the result holds only for the present one.
void FitLineEditFont(QLineEdit* edit, QFont font, int maxPixels)
{
    const int room = LineEditTextHeight(edit);
    int pixels = std::max(maxPixels, 1);
    for (; pixels > 1; --pixels)
    {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() <= room)
            break;
    }
    // When nothing fits, the loop ends at 1 without having set that size, so it is set here. A
    // pixel size must be above 0.
    font.setPixelSize(pixels);
    edit->setFont(font);
}

std::string QStringToStdString(const QString& text)
{
    if (text.isEmpty())
        return std::string();
    const QByteArray utf8 = text.toUtf8();
    // The length is passed along, so a zero character inside the text does not cut it short.
    return std::string(utf8.constData(), static_cast<size_t>(utf8.size()));
}

int MakeRGB(int red, int green, int blue)
{
    // Each part keeps only its low 8 bits, so 256 counts as 0 and does not spill into its
    // neighbour. 255, 128, 0 gives 0xFF8000.
    return ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
}

QString MakeColorStyleSheet(int rgb)
{
    // Six digits with leading zeros, or a dark colour would be malformed: 0xFF gives #0000ff. The
    // mask drops anything above the 24 colour bits.
    return QStringLiteral("color: %1;").arg(QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')));
}

QUrl MakeLocalDocumentUrl(const QString& folder, const QString& file)
{
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    // Decoded mode takes the path literally, so a percent sign in a folder's name is not read as
    // an escape.
    url.setPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + folder + QLatin1Char('/') + file,
                QUrl::DecodedMode);
    return url;
}

bool OpenUrlWithDesktopHandler(const QUrl& url)
{
    const QString text = url.toString();
    // Only https addresses and files of this machine are passed to the desktop. A file URL with a
    // host, which would name another machine, is refused like every other scheme, and false is
    // returned.
    const bool https = url.scheme() == QLatin1String("https") && text.startsWith(QLatin1String("https://"));
    const bool localFile =
        url.scheme() == QLatin1String("file") && url.host().isEmpty() && text.startsWith(QLatin1String("file:///"));
    if (!https && !localFile)
        return false;
    return QDesktopServices::openUrl(url);
}

// ---- System -----------------------------------------------------------------------------------

std::string GetHostName()
{
    boost::system::error_code ec;
    // This form reports a failure in ec and does not throw; the caller then gets an empty name.
    std::string name = boost::asio::ip::host_name(ec);
    return ec ? std::string() : name;
}

std::string GetSurfaceDriverModulePath()
{
    return "Modules\\SurfaceDriver_App.dll";
}

bool OpenCPUQuery(ZSCPUQuery& query)
{
    // Stores the counters that the first GetCPUUsage measures from. Calling it again starts a new
    // interval.
    query.m_bOpened = ReadCpuTimes(query.m_statPath, query.m_nLastIdle, query.m_nLastTotal);
    return query.m_bOpened;
}

// Gives the load in percent between the previous reading and this one, so the time between calls
// sets how much it is smoothed. Without an earlier reading this call only takes one, and the old
// value is returned.
long GetCPUUsage(ZSCPUQuery& query)
{
    uint64_t idle = 0;
    uint64_t total = 0;
    if (!ReadCpuTimes(query.m_statPath, idle, total))
    {
        // The stored counters stay as they are, so the next reading that works covers the longer
        // interval.
        query.m_nLastStatus = -1;
        std::printf("PdhCollectQueryData %lx\n", static_cast<unsigned long>(query.m_nLastStatus));
        return query.m_nValue;
    }
    query.m_nLastStatus = 0;
    // The counters are unsigned: if one had gone back, as iowait can, the subtraction would wrap
    // to a huge number. Such a reading counts as having no interval.
    const bool haveBase = query.m_bOpened && total > query.m_nLastTotal && idle >= query.m_nLastIdle;
    const uint64_t dTotal = haveBase ? total - query.m_nLastTotal : 0;
    const uint64_t dIdle = haveBase ? idle - query.m_nLastIdle : 0;
    // Stored before the interval is judged, so that even after an unusable reading the next call
    // has a fresh base.
    query.m_nLastIdle = idle;
    query.m_nLastTotal = total;
    query.m_bOpened = true;
    if (dTotal == 0 || dIdle > dTotal)
    {
        // No interval to measure yet: keep the previous value, as a failed formatting does.
        query.m_nLastStatus = -2;
        std::printf("PdhGetFormattedCounterValue(cpu) %lx\n", static_cast<unsigned long>(query.m_nLastStatus));
        return query.m_nValue;
    }
    // Adding half of dTotal rounds to the nearest percent: with dTotal 300 and dIdle 100 it is
    // (20000 + 150) / 300 = 67, where plain division would give 66.
    query.m_nValue = static_cast<long>(((dTotal - dIdle) * 100 + dTotal / 2) / dTotal);
    return query.m_nValue;
}

// Gives the used share of memory in percent, counting as used whatever the kernel does not call
// available, or -1 when that cannot be told.
int GetMemoryLoad(const std::string& meminfoPath)
{
    std::ifstream in(meminfoPath);
    std::string key;
    uint64_t value = 0;
    std::string unit;
    uint64_t total = 0;
    uint64_t available = 0;
    bool haveAvailable = false;
    std::string line;
    while (std::getline(in, line))
    {
        std::istringstream fields(line);
        // A line without a number after its key is skipped; the unit after the number is not read.
        if (!(fields >> key >> value))
            continue;
        if (key == "MemTotal:")
            total = value;
        else if (key == "MemAvailable:")
        {
            available = value;
            haveAvailable = true;
        }
    }
    // A file that cannot be opened ends here too, as total is then still 0. MemAvailable has its
    // own flag because 0 is a valid value for it.
    if (total == 0 || !haveAvailable || available > total)
        return -1;
    // Rounded to the nearest: a total of 8000 with 2999 available gives (500100 + 4000) / 8000 =
    // 63.
    return static_cast<int>(((total - available) * 100 + total / 2) / total);
}

// ---- Application kind -------------------------------------------------------------------------

int GetApplicationKind()
{
    // The four questions below all rest on this value, and for 0 each of them answers false.
    return 0;
}

bool IsYJApp()
{
    const int kind = GetApplicationKind();
    return kind == 1 || kind == 2;
}

bool IsDralventApp()
{
    return GetApplicationKind() == 3;
}

// Covers both kinds that IsDralventApp and IsAtreluneApp ask for one by one, so a change to either
// number must be made here as well.
bool IsStudioFamilyApp()
{
    const int kind = GetApplicationKind();
    return kind == 3 || kind == 6;
}

bool IsAtreluneApp()
{
    return GetApplicationKind() == 6;
}

}  // namespace tqMixerAppUtils
