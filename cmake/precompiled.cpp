// The translation unit that builds the shared precompiled headers of cmake/tinyfixes.cmake.
