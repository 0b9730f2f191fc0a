# options: -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# Recorded by tools/web/build_web_libs.sh from a full configure: every check's
# answer, seeded into CMake's cache so that the checks are skipped.
set(LIBC_IS_GLIBC "" CACHE INTERNAL "Have symbol __GLIBC__")
