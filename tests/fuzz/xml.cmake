# libFuzzer target over the XML tree builder. The XML sources are compiled into the target itself
# so the fuzzer sees their coverage; the rest comes from the foundation library.
add_executable(fuzz_xml
  ${CMAKE_CURRENT_LIST_DIR}/xml_fuzz.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../foundation/xml/cxmlelement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../foundation/xml/cxmltreebuilder.cpp
)
kq4_target_warnings(fuzz_xml)
target_compile_options(fuzz_xml PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
target_link_options(fuzz_xml PRIVATE -fsanitize=fuzzer,address,undefined)
target_include_directories(fuzz_xml PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../foundation/xml/tests)
target_link_libraries(fuzz_xml PRIVATE foundation EXPAT::EXPAT)
# Seeds: tests/fuzz/corpus/xml. Run: fuzz_xml -max_len=65536 <work-corpus> tests/fuzz/corpus/xml
