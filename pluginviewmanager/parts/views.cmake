# Events, the dispatcher, plug-in views, system windows and the window-based system utilities.
target_sources(pluginviewmanager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../zceventdata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../zcdispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../zcosutilswindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../zcpluginviewwin.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../zcsystemwindow.cpp
)
if(BUILD_TESTING)
  target_sources(pluginviewmanager_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/dispatcher_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/eventdata_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/nativewindows_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/osutilswindow_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/pluginview_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/systemwindow_test.cpp
  )
endif()
