# Native controls on views and the plug-in dialogs (the "Load Preset" tree reads YAML).
target_sources(pluginviewmanager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../zcnativecontrol.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../zcdialogs.cpp
)
target_link_libraries(pluginviewmanager PRIVATE yaml-cpp)
if(BUILD_TESTING)
  target_sources(pluginviewmanager_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/dialogs_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/../tests/nativecontrol_test.cpp
  )
endif()
