// The frame with which the user decides what a scene recall touches. In scene-scope mode it edits
// the scope of the scene selected on the SCENES page (checked: the recall sets it); in recall-safe
// mode the console-wide recall-safe list (checked: no recall touches it). It keeps no copy of the
// lists: every refresh reads them from the console and every click is written at once; the
// console's notification brings the refresh.
#pragma once

#include <QFrame>

#include <map>
#include <set>
#include <vector>

#include "zclazyform.h"
#include "zsmixerapimetatypes.h"
#include "zsmixerparam.h"

class QButtonGroup;
class QPushButton;
class ZCMainWndEvents;
class ZCMainWndInterface;

class ZCBaseScopeRecallSafeCommon : public QFrame
{
    Q_OBJECT
public:
    // The channel groups in the order the frame resets and walks them.
    enum ZEChannelGroup : int
    {
        eGroupInput,
        eGroupGroup,
        eGroupAux,
        eGroupMatrix,
        eGroupDCA,
        eGroupMain,
        eGroupCount
    };

    ZCBaseScopeRecallSafeCommon(QWidget* parentPage, ZCMainWndEvents* signalSource, ZCMainWndInterface* mainWnd,
                                bool recallSafe);
    ~ZCBaseScopeRecallSafeCommon() override;

    bool IsRecallSafeMode() const { return m_bRecallSafe; }
    int GetSelectedScene() const { return m_SelectedScene; }
    // The form's buttons are made when the frame first shows or one of them is asked for: a start
    // that never shows the frame builds and styles none of its hundred-odd buttons.
    bool HasForm() const { return m_Form.IsMade(); }
    // A form made in the frame's page before the frame's own, which with both made at once would
    // follow it: the frame's widgets come right before that widget, the page form's first one, in
    // the tab order.
    void SetTabOrderSuccessor(QWidget* widget) { m_Form.SetTabOrderSuccessor(widget); }
    QButtonGroup* GetSectionButtonGroup();
    QButtonGroup* GetChannelButtonGroup(int group);
    QPushButton* GetAllNoneButton();
    QPushButton* GetSectionButton(int id);

    // Engine access; each answers 0 or an error code.
    int GetRecallSafeControlIDs(std::vector<ZSControlID>& out);
    int GetRecallSafeParamTypes(std::set<int>& out);
    int GetRouteButtonState(bool& checked);
    int SetMixerParamTrackRecallSafe(int trackType, int index, bool checked);
    int SetMixerParamTrackParamRecallSafe(const std::vector<ZSControlID>& ids, bool checked);
    int SetMixerParamParamRecallSafe(int paramType, bool checked);
    int SetRoutingRecallSafe(bool recallSafe, bool checked);
    // Every section id in ascending button id, then every channel of the console.
    std::vector<ZSControlID> CollectAllControlIds();

    void RefreshControls();

public slots:
    void OnChainerParamBtnClicked(int id);
    void OnInputChannelButtonGroupClicked(int id);
    void OnGroupChannelButtonGroupClicked(int id);
    void OnAuxChannelButtonGroupClicked(int id);
    void OnMtxChannelButtonGroupClicked(int id);
    void OnDCAChannelButtonGroupClicked(int id);
    void OnMainChannelButtonGroupClicked(int id);
    void OnAllNoneBtnClicked();
    void OnRecallSafeControlsUpdate();
    void RequestRouteStateChange(bool recallSafe, bool checked);
    void OnSelectedSceneChanged(int scene);

protected:
    void showEvent(QShowEvent* event) override;
    // Builds the form's widgets on the frame; the derived frame's form.
    virtual void BuildForm() = 0;
    virtual bool ConfirmRoutingToggle();

    struct ZSForm
    {
        QPushButton* m_pAllNone = nullptr;
        QButtonGroup* m_ChannelGroups[eGroupCount] = {};
        QFrame* m_ChannelFrames[eGroupCount] = {};
        std::vector<QPushButton*> m_SectionButtons;  // in the section-button group's order
        QButtonGroup* m_pSectionGroup = nullptr;
    };
    ZCLazyForm<ZSForm> m_Form;

private:
    // Wires the form's buttons once they exist.
    void Initialize();
    int ParamType(int listOfTheMode) const;
    int SceneOfRequest() const { return m_bRecallSafe ? -1 : m_SelectedScene; }
    bool ReadTrackCount(int trackType, int& count);
    int WriteControlIds(const std::vector<ZSControlID>& ids, bool checked);
    void ResetButtons();
    // Shows the channel tiles of the channels the console has and hides the rest (a 32-channel
    // console has no inputs 33 to 64); a count that cannot be read leaves the tiles as they are.
    // Hidden rather than disabled with no text: a blank, dead tile looks like a channel that failed
    // to load and invites clicks that do nothing, while a missing one says the console has no such
    // channel; the tiles left keep their numbers, so the grid still reads the same as the console's.
    void UpdateChannelPresence();
    void UpdateSectionButtons();
    void UpdateParamTypeButtons();
    void UpdateChannelButtons();
    void UpdateChannelButton(int trackType, int index, QPushButton* button);
    void UpdateRouteButton();
    void OnChannelClicked(int group, int id);
    bool ShowsChecked(bool inList) const { return inList == m_bRecallSafe; }

    bool m_bRecallSafe;
    ZCMainWndInterface* m_pMainWnd;
    ZCMainWndEvents* m_pSignalSource;
    QWidget* m_pParentPage;
    int m_SelectedScene = -1;
    std::vector<ZSControlID> m_FetchedIds;
    std::map<int, std::vector<ZSControlID>> m_SectionMap;
    std::map<int, int> m_ParamTypeMap;  // no button stands for a parameter type on this console
};

class ZCScopeRecallSafeCommon : public ZCBaseScopeRecallSafeCommon
{
    Q_OBJECT
public:
    ZCScopeRecallSafeCommon(QWidget* parentPage, ZCMainWndEvents* signalSource, ZCMainWndInterface* mainWnd,
                            bool recallSafe);

protected:
    void BuildForm() override;
};
