# The one build configuration of the program users run, shared by run.sh
# (the application) and test.sh (the tests run on code built the same way).
# Sourced, not run.
#
# -O2 with line tables only: backtraces keep their files and lines, and the
# compiler spends a third less time than with full debug information.
# The libraries are compiled in batches of files (each batch reads the
# project's headers once); LUMIO_UNITY=OFF in the environment compiles file
# by file instead, which rebuilds faster after a change to one file.
# The gold linker links the many test programs faster than the default one.
lumio_build_options=(
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
    "-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold"
    "-DLUMIO_UNITY=${LUMIO_UNITY:-ON}"
    -DLUMIO_BUILD_BENCH=OFF
)
