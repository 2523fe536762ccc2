// The window a plug-in that the engine opens on its own is shown in: a row of three small buttons
// (bypass, close all, always on top) above a black area into which the plug-in host draws through
// that area's native handle. The window only shows and reports: each user action becomes a signal
// that carries the window's native handle, and the main window, which keeps the open windows and
// talks to the engine, decides when a window really closes.
#pragma once

#include <QFrame>
#include <QString>

#include <cstdint>

class QPushButton;
class QTimer;

class ZCFloatingWindow : public QFrame
{
    Q_OBJECT
public:
    // A drag reports its end once no move came for this long.
    static constexpr int kMoveFinishedMs = 250;
    static constexpr int kButtonWidth = 23;
    static constexpr int kButtonHeight = 18;

    ZCFloatingWindow(const int owner[2], const int16_t& slot, const int& width, const int& height, QWidget* parent,
                     Qt::WindowFlags flags);

    // The plug-in area takes width x height; the window follows, one button row taller.
    void SetPluginSize(int width, int height);
    // Places the window so that the plug-in area's top-left corner lands on x, y.
    void MoveTo(int x, int y);
    void SetChannelName(const QString& name);
    void SetPluginName(const QString& name);
    // The buttons follow the engine's state; no signal.
    void SetBypassChecked(bool checked);
    void SetAlwaysOnTopChecked(bool checked);
    void ActivateAndRaise();

    // The plug-in instance: its owner (track type and index) and its slot.
    int GetOwnerType() const { return m_Owner[0]; }
    int GetOwnerIndex() const { return m_Owner[1]; }
    int16_t GetSlot() const { return m_Slot; }
    void SetSlot(int16_t slot) { m_Slot = slot; }
    QFrame* GetPluginArea() const { return m_pPluginArea; }
    QPushButton* GetBypassButton() const { return m_pBypassButton; }
    QPushButton* GetAlwaysOnTopButton() const { return m_pAlwaysOnTopButton; }
    QPushButton* GetCloseAllButton() const { return m_pCloseAllButton; }
    QTimer* GetMoveFinishedTimer() const { return m_pMoveFinishedTimer; }
    const QString& GetTitle() const { return m_Title; }
    // The height of the button row above the plug-in area.
    int ButtonRowHeight() const;

signals:
    void NotifyFloatingWindowClosed(WId winID);
    void FloatingWindowBypassClicked(WId winID);
    void FloatingWindowAlwaysOnTopClicked(WId winID);
    void FloatingWindowCloseAllButtonClicked();
    void FloatingWindowMoved(WId winID);
    void KeyDownSignal(uint32_t uKeyCode, uint nativeVirtualKeyCode);
    void KeyUpSignal(uint32_t uKeyCode, uint nativeVirtualKeyCode);

public slots:
    void BypassedClicked();
    void AlwaysOnTopClicked();
    void CloseAllButtonClicked();
    void MainWindowClose();
    void OnMoveFinishedTimeOut();

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void UpdateTitle();

    int m_Owner[2];
    int16_t m_Slot;
    QFrame* m_pPluginArea = nullptr;
    QPushButton* m_pBypassButton = nullptr;
    QPushButton* m_pAlwaysOnTopButton = nullptr;
    QPushButton* m_pCloseAllButton = nullptr;
    QString m_Title;
    QString m_ChannelName;
    QString m_PluginName;
    QTimer* m_pMoveFinishedTimer = nullptr;
    bool m_bMainWindowClosing = false;
};
