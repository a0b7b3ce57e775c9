# korvel_add_test_suite(<name> LIBS <libs...>)
# Builds one GoogleTest executable from every *.cpp in the calling folder and registers each of
# its tests with CTest, so the list of tests is always what was built. Every suite runs with a
# private user cache folder (korvel_isolated_user_cache, tests/support), however it is started.
function(korvel_add_test_suite name)
    cmake_parse_arguments(ARG "" "" "LIBS;PROPERTIES" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} korvel_isolated_user_cache GTest::gtest GTest::gtest_main
                                          GTest::gmock korvel_warnings)
    # A test that hangs fails after a while instead of holding up the whole run.
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 ${ARG_PROPERTIES})
endfunction()
