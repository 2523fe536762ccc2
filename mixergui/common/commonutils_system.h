// Small helpers of tqMixerAppUtils shared by the views: detection of a running audio workstation
// (DAW) and key forwarding to it, bringing a window to the front, Shift key shortcuts, text
// shortening and padding, colour style sheets, local document URLs, host name, processor and
// memory load, and the application-kind predicates.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace tqMixerAppUtils {

// ---- DAW window detection and key forwarding ------------------------------------------------

// Kept by the main window: whether detection runs, and the workstation window found last.
struct ZSDAWWindowInfo
{
    bool m_bDetectionEnabled = false;
    bool m_bFound = false;
    quintptr m_hWnd = 0;  // valid while m_bFound is true
};

// A top-level window as the window source reports it, with the file name of its process image.
struct ZSDAWWindowCandidate
{
    quintptr m_hWnd = 0;
    bool m_bVisible = true;
    bool m_bOwned = false;
    bool m_bProcessOpened = true;  // false when the process could not be inspected
    std::string m_imageFileName;   // file-name part only
};

// Lists the top-level windows in enumeration order. The default source scans /proc: every running
// process of another program is one candidate, its handle the process id.
class ZIDAWWindowSource
{
public:
    virtual ~ZIDAWWindowSource() = default;
    virtual std::vector<ZSDAWWindowCandidate> EnumerateTopLevelWindows() = 0;
};

// Replaces the window source (tests); null restores the /proc scan.
void SetDAWWindowSource(std::shared_ptr<ZIDAWWindowSource> source);
// The /proc scan itself, over the given proc root (tests point it at a folder of their own).
std::vector<ZSDAWWindowCandidate> ScanProcessesForDAW(const std::string& procRoot = "/proc");

// True when the whole file name is one of the known workstation programs (case-insensitive).
bool IsDAWImageFileName(const std::string& fileName);

bool EnableDAWDetection(ZSDAWWindowInfo& info);
void FindDAWWindow(ZSDAWWindowInfo& info);
// One step of the enumeration; returns true to go on, false when the window was taken.
bool DAWWindowEnumProc(const ZSDAWWindowCandidate& window, ZSDAWWindowInfo& info);

// Key messages towards the workstation window. There is no way here to post into another
// program's window, so forwarding stays dormant unless a poster is installed (tests).
constexpr uint32_t kWmKeyDown = 0x0100;
constexpr uint32_t kWmKeyUp = 0x0101;
using ZTKeyPoster = std::function<void(quintptr hWnd, uint32_t message, uint32_t wParam, uint32_t lParam)>;
void SetKeyPoster(ZTKeyPoster poster);
// The scan code of a virtual-key code (0 when unknown).
uint32_t VirtualKeyToScanCode(uint32_t virtualKey);
// The key message's lParam: scan code << 16, repeat count 1, the extended bit for the navigation
// keys; key-up adds the previous-state and transition bits.
uint32_t MakeKeyLParam(uint32_t virtualKey, bool keyUp);
void PostKeyDown(const ZSDAWWindowInfo& info, uint32_t virtualKey);
void PostKeyUp(const ZSDAWWindowInfo& info, uint32_t virtualKey);

// ---- Windows and widgets ----------------------------------------------------------------------

void ShowWindowInFront(QWidget* widget);
bool IsWindowActive(QWidget* widget);
void MoveWidget(QWidget* widget, const QPoint& position);

// ---- Key shortcuts of the inventory page ------------------------------------------------------

void TrackShiftShortcutPress(QKeyEvent* event, bool& firstFlag, bool& secondFlag, bool& handled);
void TrackShiftShortcutRelease(QKeyEvent* event, bool& firstFlag, bool& secondFlag, bool& handled);

// ---- Texts and colours ------------------------------------------------------------------------

// The source trimmed, with blankCount blanks in front, shortened in the middle with ".." to at
// most maxLength characters (never below one character on each side).
void ElideMiddle(const QString& source, int maxLength, int blankCount, QString& output);
void PadLeft(const char* text, QString& output, int blankCount);
// The height in which a line edit sets its line of text: its contents less its frame, padding and
// the edit's own margins.
int LineEditTextHeight(const QLineEdit* edit);
// Gives the line edit the font at the largest pixel size, at most maxPixels, whose whole line
// (ascent and descent) fits that height: a field lower than its font's line cuts the descenders off
// every name it shows.
void FitLineEditFont(QLineEdit* edit, QFont font, int maxPixels);
std::string QStringToStdString(const QString& text);
int MakeRGB(int red, int green, int blue);
// Black or white, whichever text reads better on the opaque colour (the higher contrast ratio;
// one of the two reaches 4.5:1 on any colour).
QColor ReadableInkOn(const QColor& background);
QString MakeColorStyleSheet(int rgb);
QUrl MakeLocalDocumentUrl(const QString& folder, const QString& file);
// Opens a URL with the desktop's handler; only "https://" and local "file:///" URLs are handed
// on, anything else is refused (false).
bool OpenUrlWithDesktopHandler(const QUrl& url);

// ---- System -----------------------------------------------------------------------------------

std::string GetHostName();
std::string GetSurfaceDriverModulePath();

// Processor-load sampling between two calls (the load over the interval since the last sample).
struct ZSCPUQuery
{
    std::string m_statPath = "/proc/stat";
    bool m_bOpened = false;
    uint64_t m_nLastIdle = 0;
    uint64_t m_nLastTotal = 0;
    long m_nLastStatus = 0;  // 0 when the last sample could be taken
    long m_nValue = 0;       // the last formatted value, percent
};
// Takes the first sample; false when the statistics cannot be read.
bool OpenCPUQuery(ZSCPUQuery& query);
long GetCPUUsage(ZSCPUQuery& query);
// Percentage of memory in use; -1 when it cannot be read.
int GetMemoryLoad(const std::string& meminfoPath = "/proc/meminfo");

// ---- Application kind -------------------------------------------------------------------------

int GetApplicationKind();
bool IsYJApp();
bool IsDralventApp();
bool IsStudioFamilyApp();
bool IsAtreluneApp();

}  // namespace tqMixerAppUtils
