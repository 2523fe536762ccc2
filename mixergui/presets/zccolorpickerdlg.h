// The track colour picker: a small modal dialog in which the current channel gets one of the
// console palette's colours. Each click is shown on the console as a preview; OK commits a changed
// colour, Cancel puts the starting colour back, and the arrows step to the previous or next channel.
#pragma once

#include <QDialog>
#include <QList>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "zssurfaceids.h"

class QLabel;
class QPushButton;
class ZCMainWndEvents;
class ZCMainWndInterface;

class ZCColorPickerDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kButtonCount = 32;

    struct ZSPaletteColour
    {
        uint8_t m_Red = 0, m_Green = 0, m_Blue = 0;
    };

    // channelSource: the main window's notifications, whose current channel the dialog follows (may be null).
    ZCColorPickerDlg(ZCMainWndInterface* mainWnd, ZCMainWndEvents* channelSource, QWidget* parent = nullptr,
                     Qt::WindowFlags flags = Qt::WindowFlags());
    ~ZCColorPickerDlg() override;

    // The colour write: a preview (flag 8 at offset 8) unless committed.
    void BroadcastTrackColor(std::size_t index, bool committed);
    // The 32 palette buttons, found once by their object names and kept in name order.
    const QList<QPushButton*>& Buttons();

    const std::vector<ZSPaletteColour>& Palette() const { return m_Palette; }
    std::size_t StartingColour() const { return m_StartingColour; }
    std::size_t SelectedColour() const { return m_SelectedColour; }
    const tqMixerNS::ZSTrackID& CurrentTrack() const { return m_CurrentTrack; }

signals:
    void ColorSelected(size_t index);
    void SelectionConfirmed();
    void SelectionCanceled();

public slots:
    void onCurrentChannelChanged(unsigned int);

private:
    void setupUI();
    void UpdateFromCurrentTrack();
    void UpdateTrackDisplay();
    // Button i in entry i's colour, with a 3-pixel border of that colour name, or none when empty.
    void StyleColorButton(std::size_t index, const char* border);
    void SelectColor(std::size_t index);
    void Commit();
    void Restore();
    void Step(int step);
    void SelectDefault();
    bool InPalette(std::size_t index) const { return index < m_Palette.size(); }

    ZCMainWndInterface* m_pMainWndInterface;
    std::vector<ZSPaletteColour> m_Palette;
    tqMixerNS::ZSTrackID m_CurrentTrack{-1, -1};
    std::size_t m_StartingColour = 0;
    std::size_t m_SelectedColour = 0;
    QList<QPushButton*> m_ColorButtons;
    QLabel* m_pChannelInfoLabel = nullptr;
    QString m_LabelStyle;
};
