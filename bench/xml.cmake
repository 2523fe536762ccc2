# bench_xml: building an XML tree from a 10 MB document against a bare expat parse.
kq4_add_benchmark(bench_xml ${CMAKE_CURRENT_LIST_DIR}/xml.cpp)
target_link_libraries(bench_xml PRIVATE foundation EXPAT::EXPAT)
