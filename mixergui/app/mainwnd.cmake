# The main window, the GUI builder and the scaffolding pages of the views not built yet.
target_sources(mixergui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerappmainwnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerappmainwnd_views.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerappmainwnd_interface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerappmainwnd_notify.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerguibuilder_kq4.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerguibuilder_common.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcscaffoldpages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcuserkeyhandler.h
)
# The builder entries (CreateMixerGUIBuilder, ReleaseMixerGUIBuilder) now come with the builder:
# the empty entries the start-up kept for a build without a builder leave the target.
get_target_property(_kq4_mixergui_sources mixergui SOURCES)
list(FILTER _kq4_mixergui_sources EXCLUDE REGEX "(^|/)zcmixerguibuilderentry\\.cpp$")
set_property(TARGET mixergui PROPERTY SOURCES ${_kq4_mixergui_sources})
if(BUILD_TESTING)
  target_sources(mixergui_tests PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/tests/mainwnd_test.cpp
  )
  # Against the simulated console loaded in the test process.
  if(EXISTS "${PROJECT_SOURCE_DIR}/standins/engine/CMakeLists.txt")  # simengine_loader, defined later
    target_sources(mixergui_tests PRIVATE
      ${CMAKE_CURRENT_LIST_DIR}/tests/mainwnd_simconsole_test.cpp
      ${PROJECT_SOURCE_DIR}/standins/engine/simviews.cpp
    )
    target_include_directories(mixergui_tests PRIVATE ${PROJECT_SOURCE_DIR}/standins/engine/tests)
    target_link_libraries(mixergui_tests PRIVATE simengine_loader)
  endif()
endif()
if(BUILD_TESTING)
  # A PNG of the main window per tab (run it under Xvfb to see it); ctest runs it offscreen.
  add_executable(mainwnd_screenshots ${CMAKE_CURRENT_LIST_DIR}/tests/mainwnd_screenshots.cpp)
  kq4_target_warnings(mainwnd_screenshots)
  target_include_directories(mainwnd_screenshots PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests)
  target_link_libraries(mainwnd_screenshots PRIVATE mixergui Qt5::Test)
  add_test(NAME mainwnd_screenshots COMMAND mainwnd_screenshots "${CMAKE_CURRENT_BINARY_DIR}/mainwnd_screenshots")
  set_tests_properties(mainwnd_screenshots PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 60)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/road.cmake OPTIONAL)
