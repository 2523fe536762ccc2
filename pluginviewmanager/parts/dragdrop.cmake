# Drag and drop for plug-in views (XML file descriptions are read with the library's XML tree).
target_sources(pluginviewmanager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../zcdragdrop.cpp
)
if(BUILD_TESTING)
  target_sources(pluginviewmanager_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/dragdrop_test.cpp
  )
endif()
