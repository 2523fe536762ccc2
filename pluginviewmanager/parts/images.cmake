# Image data and the native bitmaps made from it.
target_sources(pluginviewmanager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../zcimage.cpp
)
if(BUILD_TESTING)
  target_sources(pluginviewmanager_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/nativeimage_test.cpp
  )
endif()
