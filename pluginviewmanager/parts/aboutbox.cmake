# The about box: a picture from the plug-in's resources above lines of text (images come from
# pngimages.cmake, the dialog template and placement from dialogs.cmake).
target_sources(pluginviewmanager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../zcaboutbox.cpp
)
if(BUILD_TESTING)
  target_sources(pluginviewmanager_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/aboutbox_test.cpp
  )
endif()
