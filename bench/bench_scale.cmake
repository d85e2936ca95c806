# The scale case and the start's yardstick: a bare Qt window with the program's widgets, which
# the start case of bench_scale.cpp starts beside the program.
target_sources(torvena_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/bench_scale.cpp)
add_executable(torvena_bare_window ${CMAKE_CURRENT_LIST_DIR}/bench_bare_window.cpp)
target_link_libraries(torvena_bare_window PRIVATE Qt6::Widgets torvena_warnings)
target_compile_definitions(torvena_bench PRIVATE TORVENA_BARE_WINDOW="$<TARGET_FILE:torvena_bare_window>")
add_dependencies(torvena_bench torvena_bare_window)
