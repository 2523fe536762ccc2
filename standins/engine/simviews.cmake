# The console's answers to the main window's view road (simviews.h).
target_sources(simconsole PRIVATE ${CMAKE_CURRENT_LIST_DIR}/simviews.cpp)
