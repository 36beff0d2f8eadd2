# Shared compile settings for every target of the project.
add_library(mungo_options INTERFACE)
target_compile_options(mungo_options INTERFACE -Wall -Wextra -Wno-unused-parameter)
target_include_directories(mungo_options INTERFACE ${PROJECT_SOURCE_DIR})
if(MUNGO_SANITIZE)
  target_compile_options(mungo_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
  target_link_options(mungo_options INTERFACE -fsanitize=address,undefined)
endif()

# mungo_module(NAME "DIR[;DIR...]" DEPS...): a static library of every source in the DIRs.
function(mungo_module name dirs)
  set(srcs)
  foreach(dir ${dirs})
    file(GLOB_RECURSE more CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC mungo_options ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE mungo_options ${ARGN})
  endif()
endfunction()

# mungo_tests(NAME DIR DEPS...): one GoogleTest program of every source in DIR.
function(mungo_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE mungo_options ${ARGN} GTest::gtest GTest::gtest_main GTest::gmock)
  # NO_PRETTY_VALUES: a parameterised test is named by its case alone, not
  # followed by the printed parameter.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       # One variable per property: gtest_discover_tests splits a list value, and
                       # a second variable in ENVIRONMENT would become a property name of its own.
                       PROPERTIES ENVIRONMENT "MUNGO_ASSETS=${MUNGO_ASSET_DIR}"
                                  ENVIRONMENT_MODIFICATION "MUNGO_TEST_DATA=set:${PROJECT_SOURCE_DIR}/tests/data")
endfunction()
