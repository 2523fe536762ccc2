# The tab-page framework: the abstract view, the top-level tab page, the child-page interface, the
# selector column, and the offline-mask and console-lock pages.
target_sources(mixergui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/zcmixerview.h
  ${CMAKE_CURRENT_LIST_DIR}/ichildtabpage.h
  ${CMAKE_CURRENT_LIST_DIR}/zcgeneraltabpage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zccustomtab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/zcguimask.cpp
)
if(BUILD_TESTING)
  target_sources(mixergui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/tests/tabpages_test.cpp)
endif()
