# The console's answers to the main window's view road (simviews.h).
target_sources(simconsole PRIVATE ${CMAKE_CURRENT_LIST_DIR}/simviews.cpp)
if(BUILD_TESTING AND TARGET simconsole_tests)
  target_sources(simconsole_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/simviews.cpp
                                          ${CMAKE_CURRENT_LIST_DIR}/tests/simviews_test.cpp)
endif()
