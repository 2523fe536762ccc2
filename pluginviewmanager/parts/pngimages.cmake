# The PNG resource converter over libpng and the image loader over the resource manager; the image
# data they fill comes from images.cmake.
target_sources(pluginviewmanager PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../pngtonativeimagedataresconvertobj.cpp
)
target_link_libraries(pluginviewmanager PRIVATE PNG::PNG)
if(BUILD_TESTING)
  target_sources(pluginviewmanager_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/../tests/images_test.cpp
  )
  # The tests write their PNGs with libpng and their bundles' archives with libzip.
  target_link_libraries(pluginviewmanager_tests PRIVATE PNG::PNG PkgConfig::LIBZIP)
endif()
