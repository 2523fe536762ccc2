# bench_zip: reading every entry of a zip of 100 files through the library against a bare libzip loop.
kq4_add_benchmark(bench_zip ${CMAKE_CURRENT_LIST_DIR}/zip.cpp)
target_link_libraries(bench_zip PRIVATE foundation PkgConfig::LIBZIP)
