# bench_logging: the cost of a disabled log site and of an enabled one with a full-length message.
kq4_add_benchmark(bench_logging ${CMAKE_CURRENT_LIST_DIR}/logging.cpp)
target_link_libraries(bench_logging PRIVATE foundation)
