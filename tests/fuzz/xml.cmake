# The XML tree builder: any bytes as an XML document, parsed whole, in two parts and in pieces;
# a document that parses must read back to a stable tree. The XML sources are listed so that
# they are instrumented; the rest comes from the foundation library.
kq4_add_fuzzer(xml
  ${CMAKE_CURRENT_LIST_DIR}/xml_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/foundation/xml/cxmlelement.cpp
  ${PROJECT_SOURCE_DIR}/foundation/xml/cxmltreebuilder.cpp
)
target_compile_options(fuzz_xml PRIVATE -fsanitize=undefined -fno-sanitize-recover=undefined)
target_link_options(fuzz_xml PRIVATE -fsanitize=undefined)
target_include_directories(fuzz_xml PRIVATE "${PROJECT_SOURCE_DIR}/foundation" "${PROJECT_SOURCE_DIR}/foundation/xml/tests")
target_link_libraries(fuzz_xml PRIVATE foundation EXPAT::EXPAT)
# More tokens for longer runs: fuzz_xml -dict=tests/fuzz/xml.dict <corpus folders>
