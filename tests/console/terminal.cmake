# The terminal adapter's parts that need no terminal. Included from
# tests/console/CMakeLists.txt, after varlock_test is defined.
varlock_test(terminal_mapping_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/terminal_mapping_test.cpp
  LIBS varlock_terminal)
