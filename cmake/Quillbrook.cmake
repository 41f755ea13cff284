# Shared build settings and the helpers every folder uses.

set(QB_WARNINGS -Wall -Wextra -Wpedantic)
# float-cast-overflow is named on its own: GCC's "undefined" leaves it out, so a double
# too large for an integer would pass unseen.
set(QB_SANITIZERS address,undefined,float-cast-overflow)
set(QB_SANITIZER_FLAGS -fsanitize=${QB_SANITIZERS} -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)

add_compile_options(${QB_WARNINGS})
if(QB_SANITIZE)
  add_compile_options(${QB_SANITIZER_FLAGS})
  add_link_options(-fsanitize=${QB_SANITIZERS})
endif()

# Every .cpp below the calling folder, except those of subfolders that build themselves.
function(qb_collect_sources out)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE nested LIST_DIRECTORIES false CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(file IN LISTS nested)
    get_filename_component(dir ${file} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# qb_library(<name> [DEPS <targets>...])
# A static library of every .cpp below the calling folder, included as "folder/File.h" from src/.
# A subfolder with a CMakeLists.txt of its own is left to that file.
function(qb_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  qb_collect_sources(sources)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QB_ALL_LIBS ${name})
endfunction()

# qb_test(<name> [DEPS <targets>...])
# A GoogleTest program of every .cpp below the calling folder, registered with CTest.
function(qb_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  qb_collect_sources(sources)
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} qb_test_support GTest::gtest GTest::gmock)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QB_ASSETS=${PROJECT_SOURCE_DIR}/assets;QB_HEADLESS=1;QB_STATE_DIR=${PROJECT_BINARY_DIR}/test-state")
endfunction()
