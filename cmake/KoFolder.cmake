# One static library ko_<folder> per top folder, built from every .cpp under it
# (tests/ aside), and one test executable <folder>_tests from <folder>/tests.
# New files are picked up at the next build (CONFIGURE_DEPENDS).

set(KO_SYSTEM_LIBS "")
set(KO_SYSTEM_TEST_FOLDERS "")

function(ko_folder name)
  cmake_parse_arguments(KF "SYSTEM" "" "DEPS;EXCLUDE" ${ARGN})
  set(dir ${CMAKE_SOURCE_DIR}/${name})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  list(FILTER srcs EXCLUDE REGEX "^${dir}/tests/")
  foreach(ex IN LISTS KF_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${dir}/${ex}/")
  endforeach()
  if(srcs)
    add_library(ko_${name} STATIC ${srcs})
    target_include_directories(ko_${name} PUBLIC ${CMAKE_SOURCE_DIR} ${dir})
    target_link_libraries(ko_${name} PUBLIC ${KF_DEPS})
    set(kind PUBLIC)
  else()
    add_library(ko_${name} INTERFACE)
    target_include_directories(ko_${name} INTERFACE ${CMAKE_SOURCE_DIR} ${dir})
    target_link_libraries(ko_${name} INTERFACE ${KF_DEPS})
  endif()

  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(KF_SYSTEM)
    set(KO_SYSTEM_LIBS ${KO_SYSTEM_LIBS} ko_${name} PARENT_SCOPE)
    if(tests)
      set(KO_SYSTEM_TEST_FOLDERS ${KO_SYSTEM_TEST_FOLDERS} ${name} PARENT_SCOPE)
    endif()
  elseif(tests)
    ko_add_tests(${name} ko_${name})
  endif()
endfunction()

# The system's folders use each other freely, so their tests link them all.
function(ko_system_tests)
  foreach(name IN LISTS KO_SYSTEM_TEST_FOLDERS)
    ko_add_tests(${name} -Wl,--start-group ${KO_SYSTEM_LIBS} -Wl,--end-group)
  endforeach()
endfunction()

function(ko_add_tests name)
  set(dir ${CMAKE_SOURCE_DIR}/${name})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  add_executable(${name}_tests ${tests})
  target_include_directories(${name}_tests PRIVATE ${dir}/tests)
  target_link_libraries(${name}_tests PRIVATE ${ARGN} ko_testkit GTest::gtest GTest::gmock)
  target_compile_definitions(${name}_tests PRIVATE
    KO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KO_TEST_DATA="${dir}/tests/data" KO_BUILD_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${name}_tests COMMAND ${name}_tests --gtest_brief=1)
  set_tests_properties(${name}_tests PROPERTIES ENVIRONMENT "TZ=Asia/Taipei;KO_HEADLESS=1")
endfunction()

# The headless test kit and the common test main (TZ, KO_HOME, virtual clock).
function(ko_testkit)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/testkit/*.cpp)
  add_library(ko_testkit STATIC ${srcs})
  target_include_directories(ko_testkit PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/platform)
  target_link_libraries(ko_testkit PUBLIC ko_platform GTest::gtest)
endfunction()
