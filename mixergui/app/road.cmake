# The engine notification road: the GUI custom event, the road's dispatch and the engine-link
# operations of the main window, with their tests against the simulated console.
target_sources(mixergui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zcguicustomevent.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerappmainwnd_road.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerappmainwnd_engine.cpp
)
if(BUILD_TESTING AND EXISTS "${CMAKE_CURRENT_LIST_DIR}/tests/road_test.cpp")
  target_sources(mixergui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/road_test.cpp)
  target_link_libraries(mixergui_tests PRIVATE simnotify)
endif()
