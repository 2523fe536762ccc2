# Notifications of any kind on demand from the console's thread (simnotify.h), for tests and
# benchmarks that drive the program's notification road.
add_library(simnotify STATIC ${CMAKE_CURRENT_LIST_DIR}/simnotify.cpp)
kq4_target_warnings(simnotify)
target_include_directories(simnotify PUBLIC "${CMAKE_CURRENT_LIST_DIR}")
target_link_libraries(simnotify PUBLIC simengine_loader mixerapi)
