// A matrix-control library that records every call, put in place of the real entry points: its
// control keeps each event (with a copy of the event data) and answers a set result.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "zcmatrixmanager.h"

// A library that records every call; its control answers a set result.
struct ZSRecordedEvent
{
    int32_t type;
    void* payload;
    ZSMatrixEventData data;           // a copy, when the payload is event data
    ZTMatrixConnections connections;  // a copy of the list of a connections event
};

struct ZSRecordingLibrary
{
    static inline ZSRecordingLibrary* s_pCurrent = nullptr;

    class Control : public ZCMatrixControl
    {
    public:
        void Reserved0() override { ADD_FAILURE() << "the program never calls the first slot"; }
        void Reserved1() override { ADD_FAILURE() << "the program never calls the second slot"; }
        int32_t SendEvent(const ZSMatrixControlEvent* event) override
        {
            ZSRecordedEvent recorded{event->iType, event->pData, {}, {}};
            if (event->pData && event->iType != eMatrixEvent_ClearAll)
                recorded.data = *static_cast<const ZSMatrixEventData*>(event->pData);
            // The list lives only during the call.
            if (event->iType == eMatrixEvent_Connections && recorded.data.pData)
                recorded.connections = *static_cast<const ZTMatrixConnections*>(recorded.data.pData);
            s_pCurrent->events.push_back(recorded);
            s_pCurrent->lastEvent = event;
            return s_pCurrent->answer;
        }
    };

    bool startFails = false;
    int32_t answer = 0;
    Control control;
    std::vector<ZSRecordedEvent> events;
    const ZSMatrixControlEvent* lastEvent = nullptr;
    const ZSMatrixControlSettings* settingsSeen = nullptr;
    ZSMatrixControlSettings settingsCopy;
    ZCMatrixControlClientInterface* clientSeen = nullptr;
    int initCalls = 0;
    int unInitCalls = 0;
    ZCMatrixControl* unInitArgument = reinterpret_cast<ZCMatrixControl*>(1);
    long liveRecordsAtUnInit = -1;

    ZSRecordingLibrary() { s_pCurrent = this; }
    ~ZSRecordingLibrary() { s_pCurrent = nullptr; }

    static ZCMatrixControl* Initialize(QWidget*, ZCMatrixControlClientInterface* client, int32_t, int32_t,
                                       const ZSMatrixControlSettings* settings)
    {
        ++s_pCurrent->initCalls;
        s_pCurrent->clientSeen = client;
        s_pCurrent->settingsSeen = settings;
        s_pCurrent->settingsCopy = *settings;
        return s_pCurrent->startFails ? nullptr : &s_pCurrent->control;
    }
    static void UnInitialize(ZCMatrixControl* control)
    {
        ++s_pCurrent->unInitCalls;
        s_pCurrent->unInitArgument = control;
        s_pCurrent->liveRecordsAtUnInit = LiveMatrixRecords();
    }
    static ZSMatrixControlEntries Entries()
    {
        ZSMatrixControlEntries entries;
        entries.pInitialize = &Initialize;
        entries.pUnInitialize = &UnInitialize;
        return entries;
    }
};
