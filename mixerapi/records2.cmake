# Assignment and routing, system and audio, network inventory and surface parameter records.
target_sources(mixerapi PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zsvndevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamownershipinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamdawassignment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamroutinginformation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamcontrolsbatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamaudio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamsoemaster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamvnmonitoring.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamveldranetinventory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamdeviceinfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamsurfacetypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zsmixerparamsurfacestatus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zssurfacedata.cpp
)

if(BUILD_TESTING)
  target_sources(mixerapi_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/records2_layout_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/zsmixerparamveldranetinventory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/records2_ownedmemory_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/records2_readers_test.cpp
  )
endif()
