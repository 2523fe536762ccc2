/*
 * A Qt frame of toggle buttons that shows and edits which channels, channel sections, parameter
 * types and routings a scene recall touches, either for one scene (scope) or through the
 * recall-safe lists. The mixer holds the real state: a refresh reads its lists through the main
 * window interface and sets the buttons from them, while a click writes the change back and flips
 * the button again if the write fails. The base class does this work; a derived class lays out the
 * widgets, which are made at first need. m_bRecallSafe picks the mode, and m_SelectedScene names
 * the scene, with -1 for none.
 */
#include "zcscoperecallsafecommon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <memory>

#include "commonutils_msgbox.h"
#include "utils/zlog.h"
#include "zccustommsgbox.h"
#include "zcmainwndevents.h"
#include "zcmainwndinterface.h"
#include "zcscenestab.h"
#include "zcsectionbutton.h"
#include "zcsectiontable.h"
#include "zemixerparamtype.h"
#include "zsmixerparambasic.h"
#include "zsmixerparamscope.h"
#include "zterr.h"

using namespace tqMixerNS;

namespace {

const QString kShowImages = QStringLiteral(":/Resources/Images/ShowTab_KQ/");

// The numbers on the channel tiles: secondary text on an off tile, bright on an on tile (which
// shows an accent bar, not a light fill), the disabled grey on a disabled one. Black, as the tiles
// once had, could not be read on the dark faces.
const char* const kChannelCaptionColours = "QPushButton{color:rgb(162,167,173);}\n"
                                           "QPushButton:on{color:rgb(232,232,232);}\n"
                                           "QPushButton:disabled{color:rgb(98,103,109);}";

// Builds the sheet for one channel frame in recall-safe mode. singleBreak only drops an extra line
// break between two rules, so it has no effect on the look.
QString RecallSafeChannelSheet(bool singleBreak)
{
    // One arg() call with three values fills the markers in a single pass, so text put in for one
    // marker is not searched for others. The :on and :disabled rules are equally specific, and Qt
    // then lets the later one win: a tile that is both on and disabled gets the disabled picture.
    // Keep the :disabled rules last.
    return QStringLiteral("QPushButton:on{border:0px;background-image: url(%1channel_recall_safe_on.png);}\n"
                          "QPushButton{border:0px;background-image: url(%1channel_recall_safe_off.png);}\n"
                          "QPushButton:disabled{border:0px;background-image: url(%1channel_recall_safe_dis.png);}\n%2"
                          "QPushButton{\nfont: \"Arial\"; \nfont-size: 16px;\n}\n%3")
        .arg(kShowImages, singleBreak ? QString() : QStringLiteral("\n"), QLatin1String(kChannelCaptionColours));
}

// Complete as it stands, with no markers to fill. The off and disabled pictures are the ones
// recall-safe mode uses; only the on picture differs.
const QString kScopeChannelSheet =
    QStringLiteral(
        "QPushButton:on{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/channel_scope_on.png);}\n"
        "QPushButton{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/channel_recall_safe_off.png);}\n"
        "QPushButton:disabled{border:0px;background-image: "
        "url(:/Resources/Images/ShowTab_KQ/channel_recall_safe_dis.png);}\n"
        "QPushButton{ font: \"Arial\"; font-size: 16px; }\n") +
    QLatin1String(kChannelCaptionColours);

// %1 stays open for the image base of each button; arg() replaces every occurrence of it, so one
// call fills all four paths.
const QString kScopeSectionSheet =
    QStringLiteral("QPushButton{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/%1_off.png);\n}"
                   "QPushButton:on{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/%1_on.png);}\n"
                   "QPushButton:checked{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/%1_on.png);}\n"
                   "QPushButton:disabled{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/%1_dis.png);}");

// Takes the same off and disabled pictures as the scope sheet, but the on picture ends in _on_rc.
// For the base "name" the on picture is name_on_rc.png.
QString RecallSafeSectionSheet(const QString& base)
{
    return QStringLiteral("QPushButton{border:0px;background-image: url(%1%2_off.png);}\n"
                          "QPushButton:on{border:0px;background-image: url(%1%2_on_rc.png);}\n"
                          "QPushButton:checked{border:0px;background-image: url(%1%2_on_rc.png);}\n"
                          "QPushButton:disabled{border:0px;background-image: url(%1%2_dis.png);}")
        .arg(kShowImages, base);
}

// The image base of a section button: its object name without "Button", in lower case.
QString ImageBase(const QString& objectName)
{
    // "NameButton" gives "name". A name without "Button" after at least one other character gives
    // an empty string, which would leave the sheets pointing at files such as _off.png.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(\\S+)Button")).match(objectName);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

const char* const kToggleRoutingText =
    "Toggling between scenes that use different channel routing may result in a short mute.\n"
    "This reflects an update of the automatic mix buss latency Compensation, as some\n"
    "channels might have different latencies.";

// The track type each channel group sends (the main group sends the button id).
const int kGroupTrackType[ZCBaseScopeRecallSafeCommon::eGroupCount] = {0, 1, 2, 6, 12, -1};

// Also false when no application object exists, so a write attempted before start-up or after
// shutdown is refused like one from another thread.
bool OnTheGuiThread()
{
    return qApp && QThread::currentThread() == qApp->thread();
}

// Names a whole channel by type and zero-based index; the remaining fields keep the values the
// constructor gives them.
ZSControlID ChannelId(int trackType, int index)
{
    ZSControlID id;
    id.m_TrackType = trackType;
    id.m_TrackIndex = index;
    return id;
}

// Whether an entry of a scope list takes in the whole channel: each of its fields names the
// channel's, or any (-1), so that "every DCA" (the DCA track type with index -1) takes DCA 3 in.
bool ListCoversChannel(const std::vector<ZSControlID>& list, const ZSControlID& channel)
{
    const auto field = [](int32_t entry, int32_t wanted) { return entry == -1 || entry == wanted; };
    return std::any_of(list.begin(), list.end(), [&](const ZSControlID& e) {
        // An entry that names a section, element, sub-element or parameter touches only a part of
        // the channel, so it must not light the channel tile, even when its track fields are -1.
        // Entry type 0, index 4 does not cover type 0, index 5, but type 0, index -1 does.
        return field(e.m_TrackType, channel.m_TrackType) && field(e.m_TrackIndex, channel.m_TrackIndex) &&
               e.m_Section == -1 && e.m_Element == -1 && e.m_SubElement == -1 && e.m_Param == -1;
    });
}

}  // namespace

ZCBaseScopeRecallSafeCommon::ZCBaseScopeRecallSafeCommon(QWidget* parentPage, ZCMainWndEvents* signalSource,
                                                         ZCMainWndInterface* mainWnd, bool recallSafe)
    : QFrame(parentPage),
      // Declared first: the form is made later, at the first show or reach, when all is set.
      m_Form(this,
             [this] {
                 // BuildForm is virtual and implemented by the derived class, so it can't be
                 // called straight from this constructor, where the derived part does not exist
                 // yet. It must also come before Initialize, which looks up the buttons by the
                 // names given here. Both fill the form through m_Form itself.
                 BuildForm();
                 Initialize();
             }),
      m_bRecallSafe(recallSafe),
      m_pMainWnd(mainWnd),
      m_pSignalSource(signalSource),
      m_pParentPage(parentPage)
{
    // The readers and writers call through this pointer without testing it, so a valid main window
    // is a precondition; the signal source, by contrast, may be null.
    Q_ASSERT_X(m_pMainWnd != nullptr, "ZCBaseScopeRecallSafeCommon", "m_pMainWindowInterface != 0");
    tqMixerNS::RegisterControlIDMetaType();
    // Heard from the start, form or not: the scene selection the frame follows and the start-up's
    // routing request, which writes the console's lists whether or not the form was ever shown.
    if (m_pSignalSource)
    {
        using Self = ZCBaseScopeRecallSafeCommon;
        connect(m_pSignalSource, &ZCMainWndEvents::sceneScopeUpdate, this, &Self::OnRecallSafeControlsUpdate);
        connect(m_pSignalSource, &ZCMainWndEvents::recallSafeChainerControlsUpdate, this,
                &Self::OnRecallSafeControlsUpdate);
        connect(m_pSignalSource, &ZCMainWndEvents::recallSafeRoutingsUpdate, this, &Self::OnRecallSafeControlsUpdate);
        connect(m_pSignalSource, &ZCMainWndEvents::changeRoutingRecallSafe, this, &Self::RequestRouteStateChange);
    }
    // Only scope mode depends on a scene picked on the page. With a parent of another type the
    // cast gives null, and RefreshControls then settles on a scene by itself.
    if (auto* scenes = qobject_cast<ZCScenesTabBase*>(m_pParentPage); scenes && !m_bRecallSafe)
        connect(scenes, &ZCScenesTabBase::selectedSceneChanged, this,
                &ZCBaseScopeRecallSafeCommon::OnSelectedSceneChanged);
}

ZCBaseScopeRecallSafeCommon::~ZCBaseScopeRecallSafeCommon()
{
    // IfMade avoids building the whole form just to tear it down, at a point where the derived
    // BuildForm is already gone. The group is a child of this frame; deleting it here takes it off
    // the parent's child list, so QObject does not delete it a second time.
    if (ZSForm* form = m_Form.IfMade())
        delete form->m_pSectionGroup;
}

// Turns the bare widgets from BuildForm into a working form: gives the buttons their ids, picks
// the look for the mode, ties sections to control ids and connects the clicks. Ids come first,
// because the later steps and every refresh find buttons by id.
void ZCBaseScopeRecallSafeCommon::Initialize()
{
    const ZSSectionControlRecord* records = ZSSectionTable::Records();
    // Several records may share a button id, so one button can stand for several control ids. A
    // click writes them all, while the shown state follows the first one, which makes the order of
    // the records matter.
    for (int i = 0; i < ZSSectionTable::kSectionRecordCount; ++i)
        m_SectionMap[records[i].m_ButtonId].push_back(records[i].m_ControlID);

    static const char* const patterns[] = {"InputChannel_Btn_(\\d+)", "GroupChannel_Btn_(\\d+)",
                                           "AuxChannel_Btn_(\\d+)", "MtxChannel_Btn_(\\d+)", "DCAChannel_Btn_(\\d+)"};
    // The id becomes the zero-based track index that is sent to the mixer: "InputChannel_Btn_17"
    // gets id 16. A button whose name does not match keeps the negative id that QButtonGroup
    // assigned, and UpdateChannelPresence then hides it once the track count is read.
    for (int g = eGroupInput; g < eGroupMain; ++g)
    {
        const QRegularExpression pattern(QString::fromLatin1(patterns[g]));
        for (QAbstractButton* button : m_Form->m_ChannelGroups[g]->buttons())
        {
            const QRegularExpressionMatch m = pattern.match(button->objectName());
            if (m.hasMatch())
                m_Form->m_ChannelGroups[g]->setId(button, m.captured(1).toInt() - 1);
        }
    }
    static const char* const mains[] = {"LRChannel_Btn", "CenterChannel_Btn", "MonoChannel_Btn"};
    // In the main group the id is a track type, not an index: LR is 3, centre 4, mono 5.
    // OnChannelClicked and the refresh loops from 3 to 5 rely on this.
    for (int i = 0; i < 3; ++i)
    {
        if (auto* button = findChild<QPushButton*>(QString::fromLatin1(mains[i])))
            m_Form->m_ChannelGroups[eGroupMain]->setId(button, 3 + i);
    }

    m_Form->m_pSectionGroup = new QButtonGroup(this);
    // Sections are independent toggles; an exclusive group would switch the others off with each
    // click.
    m_Form->m_pSectionGroup->setExclusive(false);
    for (QPushButton* button : m_Form->m_SectionButtons)
    {
        // The object name links a button to its table row. A button without a row stays out of the
        // group, so it would get neither clicks nor refreshes.
        const ZSSectionButtonDescriptor* d = ZSSectionTable::Buttons();
        const auto* end = d + ZSSectionTable::kSectionButtonCount;
        const auto* found = std::find_if(d, end, [button](const ZSSectionButtonDescriptor& x) {
            return button->objectName() == QLatin1String(x.m_ObjectName);
        });
        if (found != end)
            m_Form->m_pSectionGroup->addButton(button, found->m_Id);
    }

    // BuildForm has already applied the recall-safe sheets. Setting a sheet replaces the previous
    // one as a whole, so scope mode only has to overwrite them here.
    if (!m_bRecallSafe)
    {
        for (QFrame* frame : m_Form->m_ChannelFrames)
            frame->setStyleSheet(kScopeChannelSheet);
        for (QAbstractButton* button : m_Form->m_pSectionGroup->buttons())
            button->setStyleSheet(kScopeSectionSheet.arg(ImageBase(button->objectName())));
    }

    for (const auto& entry : m_SectionMap)
    {
        QAbstractButton* button = m_Form->m_pSectionGroup->button(entry.first);
        if (!button)
        {
            ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetPropertyToControlIDsButtons: Button does not exist");
            continue;
        }
        // UpdateSectionButtons looks this id up in the fetched list. The vector has at least one
        // element, since a map entry is only made by pushing a record into it.
        button->setProperty("ControlID", QVariant::fromValue(entry.second.front()));
    }

    // idClicked comes from user clicks and not from setChecked(), so the refresh code can set
    // buttons from the mixer's lists without writing them straight back.
    connect(m_Form->m_pSectionGroup, &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnChainerParamBtnClicked);
    connect(m_Form->m_ChannelGroups[eGroupInput], &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnInputChannelButtonGroupClicked);
    connect(m_Form->m_ChannelGroups[eGroupGroup], &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnGroupChannelButtonGroupClicked);
    connect(m_Form->m_ChannelGroups[eGroupAux], &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnAuxChannelButtonGroupClicked);
    connect(m_Form->m_ChannelGroups[eGroupMatrix], &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnMtxChannelButtonGroupClicked);
    connect(m_Form->m_ChannelGroups[eGroupDCA], &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnDCAChannelButtonGroupClicked);
    connect(m_Form->m_ChannelGroups[eGroupMain], &QButtonGroup::idClicked, this,
            &ZCBaseScopeRecallSafeCommon::OnMainChannelButtonGroupClicked);
    connect(m_Form->m_pAllNone, &QPushButton::clicked, this, &ZCBaseScopeRecallSafeCommon::OnAllNoneBtnClicked);
}

// This getter and the ones below go through m_Form, so calling one before the first show builds
// the form.
QButtonGroup* ZCBaseScopeRecallSafeCommon::GetSectionButtonGroup()
{
    return m_Form->m_pSectionGroup;
}

// group is used as an array index unchecked and must be from 0 up to, but not including,
// eGroupCount.
QButtonGroup* ZCBaseScopeRecallSafeCommon::GetChannelButtonGroup(int group)
{
    return m_Form->m_ChannelGroups[group];
}

QPushButton* ZCBaseScopeRecallSafeCommon::GetAllNoneButton()
{
    return m_Form->m_pAllNone;
}

// Returns null when no section button has this id, as the cast passes a null pointer through.
QPushButton* ZCBaseScopeRecallSafeCommon::GetSectionButton(int id)
{
    return qobject_cast<QPushButton*>(m_Form->m_pSectionGroup->button(id));
}

// Maps a list number to the parameter that holds that list in the current mode. Both tables must
// keep the same order, or a request would pair one list's structure with another's type.
int ZCBaseScopeRecallSafeCommon::ParamType(int list) const
{
    // list 0: control ids, 1: routings, 2: parameter types.
    static const int scope[] = {eMixerParamType_SceneScopeCIDs, eMixerParamType_SceneScopeAsgs,
                                eMixerParamType_SceneScopePars};
    static const int safe[] = {eMixerParamType_RecallSafeControlIDs, eMixerParamType_RecallSafeRoutings,
                               eMixerParamType_RecallSafeMixerParams};
    return m_bRecallSafe ? safe[list] : scope[list];
}

// Asks the mixer how many tracks of a type exist. On failure count is left untouched, so callers
// must test the result before using it.
bool ZCBaseScopeRecallSafeCommon::ReadTrackCount(int trackType, int& count)
{
    ZSMixerParamNumTracksOfType param(trackType);
    if (m_pMainWnd->GetMixerParam(&param) != 0)
        return false;
    count = param.m_Value;
    return true;
}

// ---- Readers ------------------------------------------------------------------------------------

int ZCBaseScopeRecallSafeCommon::GetRecallSafeControlIDs(std::vector<ZSControlID>& out)
{
    // Upper estimate of the list's length: one entry for each section record plus one for each
    // existing track. If that can't fit into the fixed entry array, the request is refused before
    // it is sent. Track types whose count can't be read add nothing.
    int64_t needed = ZSSectionTable::kSectionRecordCount;
    for (int i = 0; i < ZSSectionTable::kTrackTypeCount; ++i)
    {
        int count = 0;
        if (ReadTrackCount(ZSSectionTable::TrackTypes()[i], count))
            needed += count;
    }
    if (needed > static_cast<int64_t>(ZSMixerParamScopeHead::kMaxEntries))
    {
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::GetRecallSafeControlIDs: Too many control IDs");
        return eOutOfRangeNumber;
    }
    auto list = std::make_unique<ZSMixerParamCIDsScope>(ParamType(0));
    list->m_Value = SceneOfRequest();
    const int result = m_pMainWnd->GetMixerParam(list.get());
    // Entries are appended, so a caller that wants only the current list clears its vector first,
    // as RefreshControls does. On failure nothing is added.
    if (result == 0)
        out.insert(out.end(), list->m_ControlIDs, list->m_ControlIDs + list->GetNumEntries());
    return result;
}

// Adds to the set, which folds duplicates into one. On failure the set stays as it was.
int ZCBaseScopeRecallSafeCommon::GetRecallSafeParamTypes(std::set<int>& out)
{
    auto list = std::make_unique<ZSMixerParamParsScope>(ParamType(2));
    list->m_Value = SceneOfRequest();
    const int result = m_pMainWnd->GetMixerParam(list.get());
    if (result == 0)
    {
        for (uint32_t i = 0; i < list->GetNumEntries(); ++i)
            out.insert(list->m_Params[i].m_ParamType);
    }
    return result;
}

int ZCBaseScopeRecallSafeCommon::GetRouteButtonState(bool& checked)
{
    auto list = std::make_unique<ZSMixerParamAsgsScope>(ParamType(1));
    list->m_Value = SceneOfRequest();
    const int result = m_pMainWnd->GetMixerParam(list.get());
    if (result != 0)
    {
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::GetRouteButtonState: GetMixerParam failed in GetMixerParamRoutings");
        return result;
    }
    // The list means opposite things in the two modes: its entries are protected in recall-safe
    // mode but left out in scope mode. With 3 routings listed, recall-safe gives (true == true),
    // checked, and scope gives (true == false), unchecked; with an empty list, scope gives
    // checked.
    checked = (list->m_Count != 0) == m_bRecallSafe;
    return 0;
}

// ---- Writers ------------------------------------------------------------------------------------

int ZCBaseScopeRecallSafeCommon::WriteControlIds(const std::vector<ZSControlID>& ids, bool checked)
{
    auto list = std::make_unique<ZSMixerParamCIDsScope>(ParamType(0));
    list->m_Value = SceneOfRequest();
    list->m_Operation = 1;
    list->m_Count = static_cast<uint32_t>(ids.size());
    // Checked means "protected" in recall-safe mode but "recalled" in scope mode, so the flag
    // flips with the mode. Checked gives 0 in recall-safe and 1 in scope; unchecked gives 1 and 0.
    list->m_Recalled = checked != m_bRecallSafe ? 1 : 0;
    std::copy(ids.begin(), ids.end(), list->m_ControlIDs);
    return m_pMainWnd->SetMixerParam(list.get());
}

int ZCBaseScopeRecallSafeCommon::SetMixerParamTrackRecallSafe(int trackType, int index, bool checked)
{
    const int result = WriteControlIds({ChannelId(trackType, index)}, checked);
    if (result != 0)
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetMixerParamTrackRecallSafe: Set Mixer Param() failed");
    return result;
}

// Writes one state for a whole set of ids, for a section button or All/None. Nothing is sent when
// it is called off the GUI thread (-1) or with too many ids (eOutOfRangeNumber); other results
// come from the mixer interface, and 0 means success.
int ZCBaseScopeRecallSafeCommon::SetMixerParamTrackParamRecallSafe(const std::vector<ZSControlID>& ids, bool checked)
{
    if (!OnTheGuiThread())
    {
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetMixerParamTrackParamRecallSafe: must be in main thread to call "
                "SetMixerParam()");
        return -1;
    }
    if (ids.size() > ZSMixerParamScopeHead::kMaxEntries)
    {
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetMixerParamTrackParamRecallSafe: Too many control IDs");
        return eOutOfRangeNumber;
    }
    const int result = WriteControlIds(ids, checked);
    if (result != 0)
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetMixerParamTrackParamRecallSafe: Set Mixer Param Track Param Recall "
                "Safe() failed");
    return result;
}

int ZCBaseScopeRecallSafeCommon::SetMixerParamParamRecallSafe(int paramType, bool checked)
{
    if (!OnTheGuiThread())
    {
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetMixerParamParamRecallSafe: must be in main thread to call "
                "SetMixerParam()");
        return -1;
    }
    auto list = std::make_unique<ZSMixerParamParsScope>(ParamType(2));
    list->m_Value = SceneOfRequest();
    list->m_Operation = 1;
    list->m_Count = 1;
    // The same mode-dependent sense as in WriteControlIds, but here the flag belongs to the single
    // entry and not to the list as a whole.
    list->m_Params[0].m_Recalled = checked != m_bRecallSafe ? 1 : 0;
    list->m_Params[0].m_ParamType = paramType;
    const int result = m_pMainWnd->SetMixerParam(list.get());
    if (result != 0)
        ZLOG(6, "ZCBaseScopeRecallSafeCommon::SetMixerParamParamRecallSafe: SetMixerParamParamRecallSafe failed");
    return result;
}

// Takes the mode as an argument and not from m_bRecallSafe, because a routing request arriving by
// signal carries its own. It needs no form, so it also works before the first show.
int ZCBaseScopeRecallSafeCommon::SetRoutingRecallSafe(bool recallSafe, bool checked)
{
    auto list = std::make_unique<ZSMixerParamAsgsScope>(recallSafe ? eMixerParamType_RecallSafeRoutings
                                                                   : eMixerParamType_SceneScopeAsgs);
    list->m_Value = recallSafe ? -1 : m_SelectedScene;
    list->m_Operation = 1;
    // Recall-safe checked gives 0 and scope checked gives 1, the same sense as the other writers.
    list->m_Recalled = recallSafe != checked ? 1 : 0;
    // Three of the four cases name every routing category by source and destination type. Only
    // switching recall-safe off skips this and sends the request without filling in any
    // assignments.
    if (!(recallSafe && !checked))
    {
        for (int i = 0; i < ZSSectionTable::kRoutingCategoryCount; ++i)
        {
            list->m_Assignments[i].m_Source.m_TrackType = ZSSectionTable::RoutingCategories()[i].m_SourceType;
            list->m_Assignments[i].m_Destination.m_TrackType = ZSSectionTable::RoutingCategories()[i].m_DestinationType;
        }
        list->m_Count = ZSSectionTable::kRoutingCategoryCount;
    }
    return m_pMainWnd->SetMixerParam(list.get());
}

// ---- Refresh ------------------------------------------------------------------------------------

void ZCBaseScopeRecallSafeCommon::showEvent(QShowEvent* event)
{
    // Change signals are ignored while the frame is hidden, so this refresh is what brings the
    // buttons up to date. It runs before the base handler, and on the first show it also causes
    // the form to be built.
    RefreshControls();
    QFrame::showEvent(event);
}

void ZCBaseScopeRecallSafeCommon::OnRecallSafeControlsUpdate()
{
    // Besides saving mixer requests, this test keeps a signal from building the form before anyone
    // has looked at it.
    if (isVisible())
        RefreshControls();
}

void ZCBaseScopeRecallSafeCommon::OnSelectedSceneChanged(int scene)
{
    // Stored even while hidden, so that the next show and any routing request use the right scene.
    m_SelectedScene = scene;
    OnRecallSafeControlsUpdate();
}

// Reads everything again from the mixer: first settles the scene, then fetches the control ids,
// clears the buttons, and sets them afresh. The update steps depend on both the scene and
// m_FetchedIds, so they can't move ahead of them.
void ZCBaseScopeRecallSafeCommon::RefreshControls()
{
    const int count = m_pMainWnd->GetSceneCount();
    // The unsigned cast catches negative values together with those past the end, since -1 turns
    // into a huge number. With 5 scenes, a selection of 7 or -1 is replaced by the recalled
    // scene's index; if that is 9, scene 4, the last one, is used. If the index can't be read, or
    // is -1, no scene is selected.
    if (count == 0)
        m_SelectedScene = -1;
    else if (static_cast<unsigned>(m_SelectedScene) >= static_cast<unsigned>(count))
    {
        m_SelectedScene = -1;
        ZSMixerParam recalled(eMixerParamType_SceneRecalledIndex);
        if (m_pMainWnd->GetMixerParam(&recalled) == 0)
            m_SelectedScene = recalled.m_Value;
        if (m_SelectedScene != -1 && static_cast<unsigned>(m_SelectedScene) >= static_cast<unsigned>(count))
            m_SelectedScene = count - 1;
    }
    // Cleared first because the reader appends. The result is not needed: after a failed read the
    // list is simply empty, and the buttons are set as for an empty list.
    m_FetchedIds.clear();
    GetRecallSafeControlIDs(m_FetchedIds);
    ResetButtons();
    UpdateChannelPresence();
    m_Form->m_pAllNone->setEnabled(false);
    // Scope mode without a scene has nothing to edit. The buttons stay unchecked and disabled as
    // ResetButtons left them, while tiles for missing tracks are already hidden.
    if (!m_bRecallSafe && m_SelectedScene == -1)
        return;
    m_Form->m_pAllNone->setEnabled(true);
    UpdateSectionButtons();
    UpdateParamTypeButtons();
    UpdateChannelButtons();
    // Comes last because UpdateSectionButtons sets the checked state of every section button with
    // an id below 32; the route button's state comes from the routing list and has to win.
    UpdateRouteButton();
}

// Puts every button into the off, disabled state. Later steps enable only what exists, so a
// channel that is gone can't keep an old state, and OnAllNoneBtnClicked can leave it out by
// testing isEnabled().
void ZCBaseScopeRecallSafeCommon::ResetButtons()
{
    const auto reset = [](QAbstractButton* button) {
        button->setChecked(false);
        button->setEnabled(false);
        button->setText(QString());
    };
    for (QButtonGroup* group : m_Form->m_ChannelGroups)
        for (QAbstractButton* button : group->buttons())
            reset(button);
    for (QAbstractButton* button : m_Form->m_pSectionGroup->buttons())
        reset(button);
}

// Hides the tiles of channels the mixer does not have. With 48 inputs, ids 0 to 47 show and 48 to
// 63 are hidden. If a count can't be read, that group's visibility stays as it was.
void ZCBaseScopeRecallSafeCommon::UpdateChannelPresence()
{
    for (int g = eGroupInput; g < eGroupMain; ++g)
    {
        int count = 0;
        if (!ReadTrackCount(kGroupTrackType[g], count))
            continue;
        for (QAbstractButton* button : m_Form->m_ChannelGroups[g]->buttons())
        {
            const int id = m_Form->m_ChannelGroups[g]->id(button);
            button->setVisible(id >= 0 && id < count);
        }
    }
    // Here each button has a track type of its own, so it shows when at least one track of that
    // type exists.
    for (int type = 3; type <= 5; ++type)
    {
        int count = 0;
        if (QAbstractButton* button = m_Form->m_ChannelGroups[eGroupMain]->button(type))
            if (ReadTrackCount(type, count))
                button->setVisible(count > 0);
    }
}

void ZCBaseScopeRecallSafeCommon::UpdateSectionButtons()
{
    const bool enable = m_bRecallSafe || m_SelectedScene != -1;
    // Ids need not be contiguous; the gaps return null and are skipped.
    for (int id = 0; id < 32; ++id)
    {
        QAbstractButton* button = m_Form->m_pSectionGroup->button(id);
        if (!button)
            continue;
        button->setEnabled(enable);
        const QVariant property = button->property("ControlID");
        const ZSControlID first = property.isValid() ? property.value<ZSControlID>() : ZSControlID();
        // Needs an exact match with the button's first control id, unlike the channel tiles, where
        // -1 in an entry matches any track.
        const bool inList = std::find(m_FetchedIds.begin(), m_FetchedIds.end(), first) != m_FetchedIds.end();
        button->setChecked(ShowsChecked(inList));
    }
}

void ZCBaseScopeRecallSafeCommon::UpdateParamTypeButtons()
{
    std::set<int> types;
    // After a failed read the set is empty, so each of these buttons is set as if its type were
    // not listed.
    GetRecallSafeParamTypes(types);
    const bool enable = m_bRecallSafe || m_SelectedScene != -1;
    for (const auto& entry : m_ParamTypeMap)
    {
        if (QAbstractButton* button = m_Form->m_pSectionGroup->button(entry.first))
        {
            button->setEnabled(enable);
            button->setChecked(ShowsChecked(types.count(button->property("ParamType").toInt()) != 0));
        }
    }
}

void ZCBaseScopeRecallSafeCommon::UpdateChannelButtons()
{
    for (int g = eGroupInput; g < eGroupMain; ++g)
    {
        int count = 0;
        if (!ReadTrackCount(kGroupTrackType[g], count))
            continue;
        // count may be larger than the number of tiles laid out; button(i) is then null and the
        // track has no tile to update.
        for (int i = 0; i < count; ++i)
        {
            if (auto* button = qobject_cast<QPushButton*>(m_Form->m_ChannelGroups[g]->button(i)))
                UpdateChannelButton(kGroupTrackType[g], i, button);
        }
    }
    static const char* const texts[] = {"LR", "C", "M"};
    for (int type = 3; type <= 5; ++type)
    {
        int count = 0;
        auto* button = qobject_cast<QPushButton*>(m_Form->m_ChannelGroups[eGroupMain]->button(type));
        if (!button || !ReadTrackCount(type, count) || count == 0)
            continue;
        // UpdateChannelButton writes a number as the text, "1" for index 0, so the letters must be
        // set after it.
        UpdateChannelButton(type, 0, button);
        button->setText(QString::fromLatin1(texts[type - 3]));
    }
}

void ZCBaseScopeRecallSafeCommon::UpdateChannelButton(int trackType, int index, QPushButton* button)
{
    button->setEnabled(true);
    // Auxes restart their numbering after the first eight: index 7 shows 8, index 8 shows 1 and
    // index 23 shows 16. For other types the text is index + 1. Only the text restarts; the id and
    // the index sent to the mixer run on.
    button->setText(QStringLiteral("%1").arg(trackType == 2 && index > 7 ? index - 7 : index + 1));
    const ZSControlID id = ChannelId(trackType, index);
    button->setChecked(ShowsChecked(ListCoversChannel(m_FetchedIds, id)));
}

// If the list can't be read, the button keeps its present state.
void ZCBaseScopeRecallSafeCommon::UpdateRouteButton()
{
    QAbstractButton* route = m_Form->m_pSectionGroup->button(ZSSectionTable::kRouteButtonId);
    bool checked = false;
    if (route && GetRouteButtonState(checked) == 0)
        route->setChecked(checked);
}

// ---- Clicks -------------------------------------------------------------------------------------

void ZCBaseScopeRecallSafeCommon::OnChannelClicked(int group, int id)
{
    QAbstractButton* button = m_Form->m_ChannelGroups[group]->button(id);
    if (!button)
        return;
    const bool checked = button->isChecked();
    // For the main group the id is the track type and the index is 0, so kGroupTrackType's -1 for
    // that group is never sent.
    const int result = group == eGroupMain ? SetMixerParamTrackRecallSafe(id, 0, checked)
                                           : SetMixerParamTrackRecallSafe(kGroupTrackType[group], id, checked);
    if (result != 0)
        button->setChecked(!checked);
}

void ZCBaseScopeRecallSafeCommon::OnInputChannelButtonGroupClicked(int id)
{
    OnChannelClicked(eGroupInput, id);
}
void ZCBaseScopeRecallSafeCommon::OnGroupChannelButtonGroupClicked(int id)
{
    OnChannelClicked(eGroupGroup, id);
}
void ZCBaseScopeRecallSafeCommon::OnAuxChannelButtonGroupClicked(int id)
{
    OnChannelClicked(eGroupAux, id);
}
void ZCBaseScopeRecallSafeCommon::OnMtxChannelButtonGroupClicked(int id)
{
    OnChannelClicked(eGroupMatrix, id);
}
void ZCBaseScopeRecallSafeCommon::OnDCAChannelButtonGroupClicked(int id)
{
    OnChannelClicked(eGroupDCA, id);
}
void ZCBaseScopeRecallSafeCommon::OnMainChannelButtonGroupClicked(int id)
{
    OnChannelClicked(eGroupMain, id);
}

void ZCBaseScopeRecallSafeCommon::OnChainerParamBtnClicked(int id)
{
    QAbstractButton* button = m_Form->m_pSectionGroup->button(id);
    if (!button)
        return;
    // Routing has its own list and may need a confirmation, so it leaves here before the lookups
    // for sections and parameter types.
    if (id == ZSSectionTable::kRouteButtonId)
    {
        RequestRouteStateChange(m_bRecallSafe, button->isChecked());
        return;
    }
    // Read once, before a failed write can flip the button, so that an id found in both maps sends
    // the same value twice.
    const bool checked = button->isChecked();
    const auto section = m_SectionMap.find(id);
    if (section != m_SectionMap.end() && SetMixerParamTrackParamRecallSafe(section->second, checked) != 0)
        button->setChecked(!checked);
    const auto param = m_ParamTypeMap.find(id);
    if (param != m_ParamTypeMap.end() && SetMixerParamParamRecallSafe(param->second, checked) != 0)
        button->setChecked(!checked);
}

// True only for Ok; any other way out of the dialog counts as a refusal. exec() blocks until the
// user has answered.
bool ZCBaseScopeRecallSafeCommon::ConfirmRoutingToggle()
{
    ZCCustomMsgBox box(this, QString::fromLatin1(kToggleRoutingText), {QStringLiteral("Cancel"), QStringLiteral("Ok")},
                       1, 0, true, 2);
    box.setModal(true);
    return box.exec() == tqMixerAppUtils::eMsgBoxBtnOk;
}

// Shared by the route button, All/None and the signal sent at start-up. The caller passes the
// wanted state; the route button, if there is one, is only touched to undo a refused or failed
// change.
void ZCBaseScopeRecallSafeCommon::RequestRouteStateChange(bool recallSafe, bool checked)
{
    // Without the form (not shown yet) the lists are written all the same; the form reads them
    // when it first shows.
    const ZSForm* form = m_Form.IfMade();
    QAbstractButton* route = form ? form->m_pSectionGroup->button(ZSSectionTable::kRouteButtonId) : nullptr;
    // Only switching recall-safe off asks first, since routings may then change again between
    // scenes. On refusal nothing is written and the button is put back on.
    if (!checked && recallSafe && !ConfirmRoutingToggle())
    {
        if (route)
            route->setChecked(true);
        return;
    }
    if (SetRoutingRecallSafe(recallSafe, checked) != 0 && route)
        route->setChecked(!checked);
}

// Lists all section ids plus one id for each existing track. m_SectionMap is filled by Initialize,
// so the form must have been made, which holds for a click on its own button. Types whose count
// can't be read are left out.
std::vector<ZSControlID> ZCBaseScopeRecallSafeCommon::CollectAllControlIds()
{
    std::vector<ZSControlID> ids;
    for (const auto& entry : m_SectionMap)
        ids.insert(ids.end(), entry.second.begin(), entry.second.end());
    for (int i = 0; i < ZSSectionTable::kTrackTypeCount; ++i)
    {
        const int type = ZSSectionTable::TrackTypes()[i];
        int count = 0;
        if (ReadTrackCount(type, count))
            for (int t = 0; t < count; ++t)
                ids.push_back(ChannelId(type, t));
    }
    return ids;
}

// Switches everything on unless everything is on already. Disabled buttons don't count, so missing
// channels can't block the "all on" state. With one enabled tile off, the first click turns all on
// and the next turns all off.
void ZCBaseScopeRecallSafeCommon::OnAllNoneBtnClicked()
{
    const auto fullyChecked = [](QButtonGroup* group) {
        for (QAbstractButton* button : group->buttons())
            if (button->isEnabled() && !button->isChecked())
                return false;
        return true;
    };
    bool allOn = fullyChecked(m_Form->m_pSectionGroup);
    for (int g = eGroupInput; allOn && g < eGroupCount; ++g)
        allOn = fullyChecked(m_Form->m_ChannelGroups[g]);
    const bool newState = !allOn;
    // If this write fails, the routing is left alone too, so that it does not change without the
    // rest.
    if (SetMixerParamTrackParamRecallSafe(CollectAllControlIds(), newState) != 0)
        return;
    RequestRouteStateChange(m_bRecallSafe, newState);
    // Nobody clicked the route button itself, and RequestRouteStateChange does not set it after a
    // success. Reading the state back also covers a refused confirmation.
    UpdateRouteButton();
}

// ---- The form -----------------------------------------------------------------------------------

ZCScopeRecallSafeCommon::ZCScopeRecallSafeCommon(QWidget* parentPage, ZCMainWndEvents* signalSource,
                                                 ZCMainWndInterface* mainWnd, bool recallSafe)
    : ZCBaseScopeRecallSafeCommon(parentPage, signalSource, mainWnd, recallSafe)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ScopeRecallsafeCommon"));
    resize(823, 440);
    setFrameShape(QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(0);
    setWindowTitle(QStringLiteral("Frame"));
}

void ZCScopeRecallSafeCommon::BuildForm()
{
    struct FrameRow
    {
        const char* frame;
        const char* group;
        int x, y, w, h;
        const char* caption;  // shown just above the buttons: which channels they are
    };
    // Indexed by the group constants, so the rows must stay in the order of that enumeration.
    // Positions are in pixels within this frame.
    static const FrameRow frames[eGroupCount] = {
        {"InputChannelsFrame", "InputChannelsButtonGroup", 24, 124, 793, 145, "INPUTS"},
        {"GroupChannelsFrame", "GroupChannelsButtonGroup", 25, 291, 91, 145, "GROUPS"},
        {"AuxChannelsFrame", "AuxChannelsButtonGroup", 132, 291, 303, 145, "AUXES"},
        {"MtxChannelsFrame", "MtxChannelsButtonGroup", 454, 291, 91, 145, "MATRIX"},
        {"DCAChannelsFrame", "DCAChannelsButtonGroup", 565, 291, 193, 145, "DCAS"},
        {"MainChannelsFrame", "MainChannelsButtonGroup", 774, 291, 41, 145, "MAIN"},
    };
    QFont captionFont(QStringLiteral("Arial"));
    captionFont.setPixelSize(12);
    captionFont.setBold(true);
    static const int rows[] = {0, 38, 76, 114};
    // The button goes into its group without an id; Initialize later derives one from the object
    // name, so the names passed in here must fit the patterns there. Being a child of the group's
    // frame, it takes its look from the frame's sheet, and x and y count from the frame's corner.
    const auto addButton = [this](int g, const QString& name, const QString& text, int x, int y) {
        auto* button = new QPushButton(m_Form->m_ChannelFrames[g]);
        button->setObjectName(name);
        button->setGeometry(x, y, 40, 29);
        button->setCheckable(true);
        button->setText(text);
        m_Form->m_ChannelGroups[g]->addButton(button);
    };
    for (int g = 0; g < eGroupCount; ++g)
    {
        const FrameRow& f = frames[g];
        m_Form->m_ChannelFrames[g] = new QFrame(this);
        m_Form->m_ChannelFrames[g]->setObjectName(QString::fromLatin1(f.frame));
        m_Form->m_ChannelFrames[g]->setGeometry(f.x, f.y, f.w, f.h);
        m_Form->m_ChannelFrames[g]->setFrameShape(QFrame::NoFrame);
        m_Form->m_ChannelFrames[g]->setFrameShadow(QFrame::Sunken);
        m_Form->m_ChannelFrames[g]->setLineWidth(0);
        m_Form->m_ChannelFrames[g]->setStyleSheet(RecallSafeChannelSheet(g == eGroupMatrix));
        auto* caption = new QLabel(QString::fromLatin1(f.caption), this);
        caption->setObjectName(
            QString::fromLatin1(f.frame).replace(QStringLiteral("Frame"), QStringLiteral("Caption")));
        // Sits 19 pixels above its frame and is 16 high, leaving a gap of 3: the inputs' caption
        // runs from y 105 to 121. The minimum width of 48 matters for MAIN, whose frame is only 41
        // wide.
        caption->setGeometry(f.x, f.y - 19, std::max(f.w, 48), 16);
        caption->setFont(captionFont);
        caption->setStyleSheet(QStringLiteral("QLabel{color:rgb(162,167,173);background:transparent;}"));
        m_Form->m_ChannelGroups[g] = new QButtonGroup(this);
        m_Form->m_ChannelGroups[g]->setObjectName(QString::fromLatin1(f.group));
        m_Form->m_ChannelGroups[g]->setExclusive(false);
    }
    // Fills a block row by row, numbering from first. With 16 columns, i = 17 lands in column 1,
    // row 1, at x 50, y 38, and becomes "InputChannel_Btn_18". There are only four row positions,
    // so count must not exceed four times the number of columns.
    const auto grid = [&](int g, const char* prefix, int count, const std::vector<int>& columns, int first) {
        const int perRow = static_cast<int>(columns.size());
        for (int i = 0; i < count; ++i)
        {
            const int n = first + i;
            addButton(g, QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n), QString::number(n),
                      columns[static_cast<size_t>(i % perRow)], rows[i / perRow]);
        }
    };
    std::vector<int> inputColumns;
    for (int c = 0; c < 16; ++c)
        inputColumns.push_back(50 * c);
    grid(eGroupInput, "InputChannel_Btn_", 64, inputColumns, 1);
    grid(eGroupGroup, "GroupChannel_Btn_", 8, {0, 48}, 1);
    grid(eGroupAux, "AuxChannel_Btn_", 8, {2, 50}, 1);
    // The second aux block continues the names at 9, up to 24, so its ids become 8 to 23 in the
    // same group and don't collide with the first block.
    grid(eGroupAux, "AuxChannel_Btn_", 16, {115, 163, 212, 260}, 9);
    grid(eGroupMatrix, "MtxChannel_Btn_", 8, {0, 50}, 1);
    grid(eGroupDCA, "DCAChannel_Btn_", 16, {0, 50, 101, 151}, 1);
    // Initialize finds these three by exactly these names to give them their track types as ids.
    addButton(eGroupMain, QStringLiteral("LRChannel_Btn"), QStringLiteral("LR"), 0, 0);
    addButton(eGroupMain, QStringLiteral("CenterChannel_Btn"), QStringLiteral("C"), 0, 38);
    addButton(eGroupMain, QStringLiteral("MonoChannel_Btn"), QStringLiteral("M"), 0, 76);

    QFont sectionFont(QStringLiteral("Arial"), 10);
    sectionFont.setBold(true);
    sectionFont.setWeight(75);
    for (int i = 0; i < ZSSectionTable::kSectionButtonCount; ++i)
    {
        const ZSSectionButtonDescriptor& d = ZSSectionTable::Buttons()[i];
        auto* button = new ZCSectionButton(QString::fromLatin1(d.m_Caption), this);
        const QString name = QString::fromLatin1(d.m_ObjectName);
        button->setObjectName(name);
        button->setGeometry(d.m_X, d.m_Y, 77, 28);
        button->setMinimumSize(77, 28);
        button->setFlat(true);
        button->setFont(sectionFont);
        button->setCheckable(true);
        button->setStyleSheet(RecallSafeSectionSheet(ImageBase(name)));
        if (name == QLatin1String("NameButton"))
            button->setAcceptDrops(false);
        // Collected so that Initialize can look up each button's id; the section group does not
        // exist yet at this point.
        m_Form->m_SectionButtons.push_back(button);
    }
    // Its images carry no words either.
    m_Form->m_pAllNone = new ZCSectionButton(QStringLiteral("All/None"), this);
    m_Form->m_pAllNone->setObjectName(QStringLiteral("AllNoneScopeBtn"));
    m_Form->m_pAllNone->setGeometry(376, 4, 77, 28);
    m_Form->m_pAllNone->setMinimumSize(77, 28);
    m_Form->m_pAllNone->setMaximumSize(82, 32);
    m_Form->m_pAllNone->setFlat(true);
    // The page's one family: a fixed-width face would stand out as the only one of its kind.
    m_Form->m_pAllNone->setFont(QFont(QStringLiteral("Arial"), 11));
    // The :pressed rule wins over the plain one although it comes first, because a rule with a
    // state is more specific.
    m_Form->m_pAllNone->setStyleSheet(QStringLiteral(
        "QPushButton:pressed{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/all_none_down.png);}\n"
        "QPushButton{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/all_none_up.png);}\n"
        "QPushButton:disabled{border:0px;background-image: url(:/Resources/Images/ShowTab_KQ/all_none_dis.png);}"));
}
