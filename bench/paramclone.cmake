# bench_paramclone: cloning parameter records by type id against a plain memcpy of their bytes.
kq4_add_benchmark(bench_paramclone ${CMAKE_CURRENT_LIST_DIR}/paramclone.cpp)
target_link_libraries(bench_paramclone PRIVATE mixerapi)
