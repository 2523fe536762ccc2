# Building a log line in a fixed string against snprintf and std::string.
kq4_add_benchmark(bench_fixedstring ${CMAKE_CURRENT_SOURCE_DIR}/fixedstring.cpp)
target_link_libraries(bench_fixedstring PRIVATE foundation)
