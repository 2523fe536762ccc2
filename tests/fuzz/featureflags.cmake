# The feature-flag file reader: any bytes as the user's FeatureFlags.yaml.
kq4_add_fuzzer(featureflags
  ${CMAKE_CURRENT_LIST_DIR}/featureflags_fuzz.cpp
  ${PROJECT_SOURCE_DIR}/foundation/fm/zcfeatureflagsreader.cpp
)
target_include_directories(fuzz_featureflags PRIVATE "${PROJECT_SOURCE_DIR}/foundation")
target_link_libraries(fuzz_featureflags PRIVATE yaml-cpp)
